#pragma once
// The registry of special creators: each maps a design type name to a
// function that makes a new special design. Design text files name their
// creator on their first line, "DesignType=" followed by the name; every
// further line goes to the new design. One manager lives from module
// start-up to shut-down.

#include "foundation/KelObject.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class SpecialAssemblytyp;
class TklCollection;

class TklSpecialCreator : public TklEventObject {
 public:
  using Maker = std::function<std::unique_ptr<SpecialAssemblytyp>()>;
  TklSpecialCreator(std::string name, Maker make) : name_(std::move(name)), make_(std::move(make)) {}

  const std::string& Name() const { return name_; }
  // The maker's design; none without a maker.
  virtual std::unique_ptr<SpecialAssemblytyp> CreateDesign() const;

 private:
  std::string name_;
  Maker make_;
};

class TklSpecialCreatorManager : public TklEventObject {
 public:
  TklSpecialCreatorManager();
  // Frees every creator.
  ~TklSpecialCreatorManager() override;

  // Takes the creator over.
  virtual void Add(std::unique_ptr<TklSpecialCreator> creator);
  virtual int Count() const;
  // From 0; nil outside.
  virtual TklSpecialCreator* Item(int index) const;
  // The first creator, in order of adding, of exactly this name (letter
  // case counts); nil when none.
  virtual TklSpecialCreator* Find(const std::string& name) const;
  // Nil when no creator has the name.
  virtual std::unique_ptr<SpecialAssemblytyp> CreateDesign(const std::string& name) const;
  // Nil for a missing or empty file, a first line that is not "DesignType="
  // + name, or an unknown name; else the new design, which has read every
  // further line. Raises EkxFileOpenFailedException for a file that exists
  // but cannot be opened.
  virtual std::unique_ptr<SpecialAssemblytyp> LoadDesignFile(const std::filesystem::path& fileName) const;

  // The manager of the run; none outside start-up and shut-down.
  static TklSpecialCreatorManager* Global();
  static void Start();
  static void Stop();

 private:
  std::unique_ptr<TklCollection> creators_;
};
