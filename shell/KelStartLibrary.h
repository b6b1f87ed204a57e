#pragma once
// The New and Open start libraries: the entries the Start dialog offers for
// making and opening designs, filled by the creators at start-up. The main
// window offers New and Open only while its library has an entry. The Start
// dialog's module installs the runner that shows it over a library.

#include <string>
#include <vector>

class TklStartLibrary {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  void AddEntry(const std::string& name) { entries_.push_back(name); }
  void Clear() { entries_.clear(); }
  // Shows the Start dialog over the library; nothing without a runner.
  void Execute();

  using Runner = void (*)(TklStartLibrary& library);
  static void SetRunner(Runner runner);
  static TklStartLibrary& NewLibrary();
  static TklStartLibrary& OpenLibrary();

 private:
  std::vector<std::string> entries_;
};
