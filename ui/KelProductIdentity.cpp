/*
 * Builds the product's records at module start-up, holds them until the module stops, and turns
 * them into the texts the windows show. One function-local state keeps the main holder and owns
 * both the holder and the product. A product registers itself with the main holder when it is made
 * and signs off when it goes. The version texts reach the records through that holder, so the
 * holder must exist before the product is built and must outlast it.
 */
#include "ui/KelProductIdentity.h"

#include "foundation/KelFileGlobals.h"
#include "foundation/KelFileName.h"

namespace {

// The maker's site; the product's pages lie below it.
constexpr const char* kMakerSite = "https://www.vandrel.example";
constexpr const char* kUpdateFolder = "https://www.vandrel.example/Update/AkPro6";
// This build's edition.
constexpr const char* kEditionLetter = "c";

// Main is a plain pointer that the holders set and clear themselves; Source and Product own.
// Product is declared last and so destroyed first, while the holder it signs off from still
// exists.
struct ProductState {
  TklProductKeySource* Main = nullptr;
  std::unique_ptr<TklMainProductKeySource> Source;
  std::unique_ptr<TklProductBaseKey> Product;
};

ProductState& ProductModuleState() {
  static ProductState state;
  return state;
}

const TklProductBaseKey* CurrentOrNone() { return TklProductBaseKey::Current(); }

}  // namespace

TklProductBaseKey::TklProductBaseKey(std::unique_ptr<TklPDDProduct> product,
                                     std::unique_ptr<TklPDDPublisherInfo> publisher,
                                     std::unique_ptr<TklPDDProductInfo> productInfo,
                                     std::unique_ptr<TklPDDVersion> version, std::unique_ptr<TklPDDUpdate> update)
    : product_(std::move(product)),
      publisher_(std::move(publisher)),
      productInfo_(std::move(productInfo)),
      version_(std::move(version)),
      update_(std::move(update)) {
  // The base holder has no setter, so the cast looks for the kind that has one. With no main
  // holder it gives null and the product stays unregistered.
  if (auto* main = dynamic_cast<TklMainProductKeySource*>(TklProductKeySource::Main())) main->SetCurrent(this);
}

TklProductBaseKey::~TklProductBaseKey() {
  // A newer product may have taken the place since; its entry is then left alone.
  if (auto* main = dynamic_cast<TklMainProductKeySource*>(TklProductKeySource::Main());
      main && main->Current() == this)
    main->SetCurrent(nullptr);
}

void TklProductBaseKey::SetConfigFileName() const {
  if (TklFileName* config = TklFileGlobals::ConfigFileName()) config->SetName(product_->FilePrefix + "_Config.dat");
}

TklProductBaseKey* TklProductBaseKey::Current() {
  TklProductKeySource* main = TklProductKeySource::Main();
  return main ? main->Current() : nullptr;
}

TklProductKeySource::TklProductKeySource() { ProductModuleState().Main = this; }

TklProductKeySource::~TklProductKeySource() {
  if (ProductModuleState().Main == this) ProductModuleState().Main = nullptr;
}

TklProductKeySource* TklProductKeySource::Main() { return ProductModuleState().Main; }

// Minor "21" and edition letter "c" give "21c", which makes VersionText "6.21c".
std::string TklVersion::MinorVersionText() {
  const TklProductBaseKey* product = CurrentOrNone();
  return product ? product->Version().Minor + EditionLetter() : std::string();
}

std::string TklVersion::MajorVersionText() {
  const TklProductBaseKey* product = CurrentOrNone();
  return product ? product->Version().Major : std::string();
}

std::string TklVersion::ProductName() {
  const TklProductBaseKey* product = CurrentOrNone();
  return product ? product->Product().ProductName : std::string();
}

std::string TklVersion::VersionText() { return MajorVersionText() + "." + MinorVersionText(); }

std::string TklVersion::NameAndVersion() { return ProductName() + " " + VersionText(); }

std::string TklVersion::EditionLetter() { return kEditionLetter; }

void TklProductIdentity::StartModule() {
  ProductState& state = ProductModuleState();
  // The old product goes while its holder still exists. On a second start the new holder becomes
  // main before the assignment destroys the old one, whose destructor then leaves the entry alone.
  state.Product.reset();
  state.Source = std::make_unique<TklMainProductKeySource>();
  auto product = std::make_unique<TklPDDProduct>();
  *product = {{}, "Ak", "Arclume Pro", "AkPro", "AkPro"};
  auto publisher = std::make_unique<TklPDDPublisherInfo>();
  *publisher = {{}, "Vandrel Ltd", kMakerSite};
  const std::string site = kMakerSite;
  auto info = std::make_unique<TklPDDProductInfo>();
  *info = {{},
           site + "/Arclume5/index.html",
           site + "/Arclume5/Products/Design/Examples/examples.html",
           site + "/Help/Ak6/index.html"};
  auto version = std::make_unique<TklPDDVersion>();
  *version = {{}, "6", "21"};
  const std::string folder = kUpdateFolder;
  auto update = std::make_unique<TklPDDUpdate>();
  *update = {{}, folder, folder + "/Update.html", folder + "/Latest.php", folder + "/Welcome.php"};
  state.Product = std::make_unique<TklProductBaseKey>(std::move(product), std::move(publisher), std::move(info),
                                                      std::move(version), std::move(update));
}

void TklProductIdentity::StopModule() {
  ProductState& state = ProductModuleState();
  state.Product.reset();
  state.Source.reset();
}
