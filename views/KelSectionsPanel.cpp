/*
 * Keeps a strip of square section thumbnails beside a scroll bar and reports the one chosen. Each
 * thumbnail is a small design panel with its own section design; a mouse press reaches
 * SelectThumbnail through a hook, recolours the old and new choice and calls the selection
 * callback. Layout places all thumbnails from the orientation and the scroll offset, and runs
 * again after a scroll, a resize, an activation or a change of either value. Selection state is
 * the single pointer selected_.
 */
#include "views/KelSectionsPanel.h"

#include "commands/managers/KelPartDesignManager.h"
#include "drawing/KelDrawColorPacket.h"
#include "foundation/KelTranscript.h"
#include "model/KestSectionDesign.h"
#include "platform/KelPlatformScrollBar.h"
#include "views/KelCADSystem.h"
#include "views/KelHostedDesignPanels.h"
#include "views/KelISOPanelCADSystem.h"
#include "views/KelPanelCADSystem.h"

#include <algorithm>
#include <limits>

namespace {

// How a thumbnail fills its square.
void ShowThumbnail(TklDesignISOCADPanel& thumbnail) { thumbnail.ZoomExtents(0); }

// The displayed layer's pen, which draws a thumbnail's section.
constexpr int kDisplayedDrawState = 1;

// Pen packet and ground change together, so putting a thumbnail back to normal means passing the
// default packet as well as the plain ground.
void ColourThumbnail(TklDesignISOCADPanel& thumbnail, TklColor ground, TklDrawColorPacket* packet) {
  if (TklPanelCADSystem* system = thumbnail.GetCADSystem()) system->SetColorPacket(packet);
  thumbnail.SetBackgroundColor(ground);
}

}  // namespace

TklSectionsPanel::TklSectionsPanel(TklPlatformComponent* owner)
    : TklMessengerPanel(owner), selectedPacket_(std::make_unique<TklDrawColorPacket>()) {
  // The selected outline colour goes into a packet of the panel's own, so the default packet that
  // unselected thumbnails return to is unchanged.
  selectedPacket_->SetPenColor(kDisplayedDrawState, kSelectedOutlineColor);
  scrollBar_ = new TklPlatformScrollBar(this);
  scrollBar_->SetName("ScrollBar");
  scrollBar_->SetKind(TklScrollBarKind::Vertical);
  scrollBar_->SetParent(this);
  scrollBar_->SetAlign(TklAlign::Right);
  scrollBar_->SetEvent("OnEnter", TklPlatformEvent(this, TKL_OPERATION(TklSectionsPanel, OnScrollBarEnter)));
  scrollBar_->SetEvent("OnChange", TklPlatformEvent(this, TKL_OPERATION(TklSectionsPanel, OnScrollBarChange)));
  client_ = new TklPlatformPanel(this);
  client_->SetName("ClientPanel");
  client_->SetParent(this);
  client_->SetAlign(TklAlign::Client);
  // Comes last because the thumbnails are parented to client_, and the layout also sets steps on
  // scrollBar_.
  AddDefaultSections();
}

TklSectionsPanel::~TklSectionsPanel() {
  // The thumbnails go after the packet the selected one draws with.
  if (selected_) ColourThumbnail(*selected_, kSelectedColor, TklDrawColorPacket::DefaultPacket());
}

SectionAssemblytyp* TklSectionsPanel::DesignOf(const TklDesignISOCADPanel* thumbnail) {
  return thumbnail ? dynamic_cast<SectionAssemblytyp*>(thumbnail->GetDesign()) : nullptr;
}

void TklSectionsPanel::AddDefaultSections() {
  // The order here is the order of the thumbnails in the strip. The layout runs once after all of
  // them are added.
  for (auto make : {&CreateCircleSectionDesign, &CreateRectangleSectionDesign, &CreateSharedRadiusSectionDesign,
                    &CreateRootRadiusSectionDesign, &CreateHighOvalSectionDesign, &CreateWideOvalSectionDesign}) {
    (void)AddSectionDesign(make());
  }
  Layout();
}

// Takes over the design and returns a thumbnail that the caller does not own. It gets its place in
// the strip only at the next Layout, so a caller adding one must see that a layout follows.
TklDesignISOCADPanel* TklSectionsPanel::AddSectionDesign(std::unique_ptr<SectionAssemblytyp> design) {
  auto* thumbnail = TklDesignCADPanel::Create<TklDesignISOCADPanel>(this);
  thumbnail->SetParent(client_);
  // The name is read before the design is released to the manager below. With no design the hint
  // stays empty.
  const std::string name = design ? design->GetSectionName() : std::string();
  // The thumbnail frees its design with itself.
  thumbnail->SetDesignManager(TklPartDesignManager::CreateFor(design.release(), 0));
  thumbnail->SetOwnsDesign(true);
  // A thumbnail keeps its own margin, whatever the program's zoom margin,
  // and a pixel clear of its frame.
  thumbnail->SetZoomWithMargin(true);
  thumbnail->SetZoomMargin(kThumbnailZoomMargin);
  if (TklPanelCADSystem* system = thumbnail->GetCADSystem()) system->SetShowIcons(false);
  thumbnail->SetViewport({1, 1, 1, 1});
  thumbnail->SetZoomExtentsOnResize(true);
  thumbnail->ShowXYView(true);
  if (TklPanelCADSystem* system = thumbnail->GetCADSystem()) system->SetSelectionEnabled(false);
  ShowThumbnail(*thumbnail);
  thumbnail->SetBackgroundColor(kThumbnailColor);
  if (TklISOPanelCADSystem* iso = thumbnail->GetISOCADSystem()) {
    // The hook holds plain pointers to the panel and the thumbnail, so both must outlive any press
    // it can receive.
    iso->SetPressHook([this, thumbnail](TklCADSystem*, bool& handled) { OnThumbnailMousePress(thumbnail, handled); });
  }
  thumbnail->SetHint(name);
  thumbnails_.push_back(thumbnail);
  return thumbnail;
}

void TklSectionsPanel::OnThumbnailMousePress(TklDesignISOCADPanel* thumbnail, bool& handled) {
  SectionAssemblytyp* design = DesignOf(thumbnail);
  // A design with section flag 0 cannot be chosen: the press shows the unsupported-feature notice,
  // and handled keeps the value it came with.
  if (design && design->GetSectionFlag() != 0) {
    SelectThumbnail(thumbnail);
    handled = true;
  } else {
    TklDebug::ShowUnsupportedFeature();
  }
}

SectionAssemblytyp* TklSectionsPanel::SelectedSectionDesign() const { return DesignOf(selected_); }

void TklSectionsPanel::SelectThumbnail(TklDesignISOCADPanel* thumbnail) {
  // The old choice is reset before the new one is coloured, so choosing the same thumbnail again
  // leaves it highlighted. The callback runs in that case too, and a null thumbnail clears the
  // choice and reports a null design.
  if (selected_) ColourThumbnail(*selected_, kThumbnailColor, TklDrawColorPacket::DefaultPacket());
  selected_ = thumbnail;
  if (selected_) ColourThumbnail(*selected_, kSelectedColor, selectedPacket_.get());
  if (onSelected_) onSelected_(SelectedSectionDesign());
}

// The first thumbnail whose first part has the same class wins. Without a match the present
// selection stays and no callback runs.
void TklSectionsPanel::SelectByPartClass(const Partyp* part) {
  if (!part) return;
  for (TklDesignISOCADPanel* thumbnail : thumbnails_) {
    SectionAssemblytyp* design = DesignOf(thumbnail);
    // Parts count from 1 here, so the count is checked before the first is fetched.
    Partyp* shown = design && design->PartCount() >= 1 ? design->GetPart(1) : nullptr;
    if (shown && shown->PartClass() == part->PartClass()) {
      SelectThumbnail(thumbnail);
      return;
    }
  }
}

void TklSectionsPanel::SetScrollOffset(int offset) {
  scrollOffset_ = offset;
  Layout();
}

void TklSectionsPanel::SetOrientation(std::uint8_t orientation) {
  orientation_ = orientation;
  Layout();
}

// The length of the strip beyond the visible part, in pixels, plus 50 spare. Six thumbnails in a
// vertical panel 100 wide and 400 high give 600 - 400 + 50 = 250; at a height of 700 the result
// would be -50 and becomes 0.
std::int64_t TklSectionsPanel::ScrollRange() const {
  const std::int64_t n = ThumbnailCount();
  const std::int64_t range = orientation_ == kVertical ? n * Width() - Height() + 50 : n * Height() - Width() + 50;
  return std::max<std::int64_t>(0, range);
}

void TklSectionsPanel::Layout() {
  if (orientation_ == kVertical) {
    LayoutVertical();
  } else {
    LayoutHorizontal();
  }
}

void TklSectionsPanel::LayoutVertical() {
  const int c = client_->Width();
  for (std::size_t i = 0; i < thumbnails_.size(); ++i) {
    // With a side of 120 and an offset of 100, the third thumbnail starts at 240 - 100 = 140. A
    // negative start means it is scrolled partly or wholly past the top.
    thumbnails_[i]->SetBounds(0, c * static_cast<int>(i) - scrollOffset_, c, c);
    ShowThumbnail(*thumbnails_[i]);
  }
  scrollBar_->SetSmallChange(10);
  // A page step is half the visible height, and at least 1 when the client panel has almost no
  // height.
  scrollBar_->SetLargeChange(std::max(1, client_->Height() / 2));
}

void TklSectionsPanel::LayoutHorizontal() {
  const int c = client_->Height();
  for (std::size_t i = 0; i < thumbnails_.size(); ++i) {
    // The same placement along x, with the client height as the side of the square.
    thumbnails_[i]->SetBounds(c * static_cast<int>(i) - scrollOffset_, 0, c, c);
    ShowThumbnail(*thumbnails_[i]);
  }
  scrollBar_->SetSmallChange(1);
  scrollBar_->SetLargeChange(1);
}

void TklSectionsPanel::OnScrollBarEnter(TklPlatformComponent*, TklPlatformEventArgs&) {
  Layout();
  // The range is taken only here, when the bar is about to be used.
  scrollBar_->SetMin(0);
  // The range is computed in 64 bits and capped, so the cast to int cannot overflow.
  scrollBar_->SetMax(static_cast<int>(std::min<std::int64_t>(ScrollRange(), std::numeric_limits<int>::max())));
}

void TklSectionsPanel::OnScrollBarChange(TklPlatformComponent*, TklPlatformEventArgs&) {
  // The bar's position serves directly as the offset in pixels, because its maximum was taken from
  // ScrollRange.
  SetScrollOffset(scrollBar_->Position());
  Layout();
}

void TklSectionsPanel::Activated() {
  TklMessengerPanel::Activated();
  Layout();
}

void TklSectionsPanel::WidgetResized() {
  TklMessengerPanel::WidgetResized();
  // The side of the squares follows the client panel, so a new size means new bounds and a new
  // zoom for each thumbnail.
  Layout();
}
