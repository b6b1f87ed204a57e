#pragma once
// A list of argument-free procedures run in the order they were added. The
// storage module makes the one global list at start-up.

#include <cstddef>
#include <vector>

class procObjectyp {
 public:
  explicit procObjectyp(void (*procedure)()) : procedure_(procedure) {}
  void Run() const {
    if (procedure_) procedure_();
  }

 private:
  void (*procedure_)();
};

class procObjectSetyp {
 public:
  void Add(void (*procedure)()) { procedures_.emplace_back(procedure); }
  void RunAll() const {
    for (const procObjectyp& procedure : procedures_) procedure.Run();
  }
  std::size_t Count() const { return procedures_.size(); }
  static procObjectSetyp& Global();

 private:
  std::vector<procObjectyp> procedures_;
};
