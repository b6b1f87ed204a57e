#pragma once
// The product's identity: its names and file prefix, its publisher, its web
// pages, its version and its update pages, built at module start-up into a
// few plain records and held as the current product. The main window's
// caption, the start-up dialog, the about box and the update check read it
// from there. No Qt: the records are plain text.

#include "foundation/KelRootObject.h"

#include <memory>
#include <string>

class TklPDDBase {};

class TklPDDProduct : public TklPDDBase {
 public:
  std::string Prefix;       // two letters
  std::string ProductName;  // the full name
  std::string ShortName;
  std::string FilePrefix;
};

class TklPDDPublisherInfo : public TklPDDBase {
 public:
  std::string PublisherName;
  std::string WebSite;
};

class TklPDDProductInfo : public TklPDDBase {
 public:
  std::string HomePage;
  std::string ExamplesPage;
  std::string OnlineManual;
};

class TklPDDVersion : public TklPDDBase {
 public:
  std::string Major;
  std::string Minor;
  // Major, "." and minor.
  std::string Text() const { return Major + "." + Minor; }
};

class TklPDDUpdate : public TklPDDBase {
 public:
  std::string UpdateFolder;
  std::string UpdateInformationPage;
  std::string LatestVersionPage;
  std::string WelcomePage;
};

class TklProductBaseKey : public TklObject {
 public:
  // Takes the records and becomes the current product of the main holder
  // (when one exists).
  TklProductBaseKey(std::unique_ptr<TklPDDProduct> product, std::unique_ptr<TklPDDPublisherInfo> publisher,
                    std::unique_ptr<TklPDDProductInfo> productInfo, std::unique_ptr<TklPDDVersion> version,
                    std::unique_ptr<TklPDDUpdate> update);
  ~TklProductBaseKey() override;

  const TklPDDProduct& Product() const { return *product_; }
  const TklPDDPublisherInfo& Publisher() const { return *publisher_; }
  const TklPDDProductInfo& ProductInfo() const { return *productInfo_; }
  const TklPDDVersion& Version() const { return *version_; }
  const TklPDDUpdate& Update() const { return *update_; }

  // The file prefix equals the name exactly.
  bool IsProduct(const std::string& name) const { return product_->FilePrefix == name; }
  // The settings file becomes the file prefix, "_" and "Config.dat".
  void SetConfigFileName() const;
  // The main holder's current product; none before start-up.
  static TklProductBaseKey* Current();

 private:
  std::unique_ptr<TklPDDProduct> product_;
  std::unique_ptr<TklPDDPublisherInfo> publisher_;
  std::unique_ptr<TklPDDProductInfo> productInfo_;
  std::unique_ptr<TklPDDVersion> version_;
  std::unique_ptr<TklPDDUpdate> update_;
};

// The holder of the current product; the newest holder made is the main one
// until it goes.
class TklProductKeySource : public TklObject {
 public:
  TklProductKeySource();
  ~TklProductKeySource() override;
  static TklProductKeySource* Main();
  TklProductBaseKey* Current() const { return current_; }

 protected:
  TklProductBaseKey* current_ = nullptr;  // not owned
};

class TklMainProductKeySource : public TklProductKeySource {
 public:
  void SetCurrent(TklProductBaseKey* product) { current_ = product; }
};

// The texts the windows show, read from the current product; empty before
// start-up.
class TklVersion {
 public:
  static std::string MinorVersionText();
  static std::string MajorVersionText();
  static std::string ProductName();
  // "6.21" and the edition letter.
  static std::string VersionText();
  static std::string NameAndVersion();
  static std::string EditionLetter();
};

class TklProductIdentity {
 public:
  // Module start-up: the main holder, then the product's records.
  static void StartModule();
  static void StopModule();
};
