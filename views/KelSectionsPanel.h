#pragma once
// The strip of section-shape thumbnails of the part designer: one small
// view per shape (circle, rectangle, shared-radius rectangle, root-radius
// rectangle, high oval, wide oval), hinted with the shape's name. A press on
// a thumbnail selects it: it turns red, the one selected before blue again,
// and the section-selected handler hears the chosen section design, also
// when the same thumbnail is chosen again. The strip runs vertically or
// horizontally and scrolls by an offset, which its scroll bar sets.

#include "ui/KelMessengerForm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Partyp;
class SectionAssemblytyp;
class TklDrawColorPacket;
class TklCADSystem;
class TklDesignISOCADPanel;
class TklPlatformScrollBar;

class TklSectionsPanel : public TklMessengerPanel {
 public:
  using SectionSelectedHandler = std::function<void(SectionAssemblytyp* design)>;
  static constexpr TklColor kThumbnailColor = 0xFF0000;
  static constexpr TklColor kSelectedColor = 255;
  // The outline of a selected thumbnail's section: the red of the others
  // would vanish into the selected red ground.
  static constexpr TklColor kSelectedOutlineColor = 0xFFFFFF;
  // The margin round a section in its thumbnail.
  static constexpr double kThumbnailZoomMargin = 1.3;
  static constexpr std::uint8_t kVertical = 1;

  explicit TklSectionsPanel(TklPlatformComponent* owner);
  ~TklSectionsPanel() override;

  // n thumbnails of the panel's width (vertical) or height (horizontal)
  // beyond the panel's length, with 50 to spare; never below 0.
  virtual std::int64_t ScrollRange() const;
  int ScrollOffset() const { return scrollOffset_; }
  virtual void SetScrollOffset(int offset);
  // None is allowed: the previous thumbnail goes back to blue either way.
  virtual void SelectThumbnail(TklDesignISOCADPanel* thumbnail);
  TklDesignISOCADPanel* SelectedThumbnail() const { return selected_; }
  virtual SectionAssemblytyp* SelectedSectionDesign() const;
  const SectionSelectedHandler& GetOnSectionSelected() const { return onSelected_; }
  void SetOnSectionSelected(SectionSelectedHandler handler) { onSelected_ = std::move(handler); }
  std::uint8_t Orientation() const { return orientation_; }
  virtual void SetOrientation(std::uint8_t orientation);
  // A press in the thumbnail: a section that can be chosen is selected and
  // the press handled; any other shows the unsupported-feature box.
  virtual void OnThumbnailMousePress(TklDesignISOCADPanel* thumbnail, bool& handled);
  virtual void AddDefaultSections();
  TklDesignISOCADPanel* Thumbnail(int i) const { return thumbnails_.at(static_cast<std::size_t>(i)); }
  int ThumbnailCount() const { return static_cast<int>(thumbnails_.size()); }
  // The thumbnail shows the design, which it owns.
  virtual TklDesignISOCADPanel* AddSectionDesign(std::unique_ptr<SectionAssemblytyp> design);
  virtual void Layout();
  virtual void LayoutVertical();
  virtual void LayoutHorizontal();
  // The first thumbnail whose section is of the part's class.
  virtual void SelectByPartClass(const Partyp* part);
  // The scroll bar: entering it sets its range, moving it scrolls.
  virtual void OnScrollBarEnter(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void OnScrollBarChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  void Activated() override;
  void WidgetResized() override;

  TklPlatformPanel* ClientPanel() const { return client_; }
  TklPlatformScrollBar* ScrollBar() const { return scrollBar_; }
  // The design a thumbnail shows.
  static SectionAssemblytyp* DesignOf(const TklDesignISOCADPanel* thumbnail);

 private:
  TklPlatformPanel* client_ = nullptr;
  TklPlatformScrollBar* scrollBar_ = nullptr;
  std::vector<TklDesignISOCADPanel*> thumbnails_;
  int scrollOffset_ = 0;
  TklDesignISOCADPanel* selected_ = nullptr;
  std::unique_ptr<TklDrawColorPacket> selectedPacket_;
  SectionSelectedHandler onSelected_;
  std::uint8_t orientation_ = kVertical;
};
