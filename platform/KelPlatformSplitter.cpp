/*
 * Wraps a QSplitter, which does the layout and the dragging, and passes its moves on as OnMoved.
 * Children placed in the control become panes of the splitter.
 */
#include "platform/KelPlatformSplitter.h"

#include "platform/KelPlatformGuard.h"

#include <QList>
#include <QSplitter>

TklPlatformSplitter::TklPlatformSplitter(TklPlatformComponent* owner) : TklPlatformControl(owner, new QSplitter) {
  DeclareEvent("OnMoved");
  // A pane cannot be dragged down to nothing; it stops at its minimum size.
  Splitter()->setChildrenCollapsible(false);
  QObject::connect(Splitter(), &QSplitter::splitterMoved, Splitter(),
                   [this] { RunFromEventLoop([this] { FireEvent("OnMoved"); }); });
}

QSplitter* TklPlatformSplitter::Splitter() const { return static_cast<QSplitter*>(Widget()); }

bool TklPlatformSplitter::Vertical() const { return Splitter()->orientation() == Qt::Vertical; }

void TklPlatformSplitter::SetVertical(bool vertical) { Splitter()->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal); }

void TklPlatformSplitter::InsertChildWidget(TklPlatformControl* child) {
  // Qt appends the pane at the end, so the order of placing is the order of Sizes and SetSizes.
  if (child->Widget()) Splitter()->addWidget(child->Widget());
}

std::vector<int> TklPlatformSplitter::Sizes() const {
  const QList<int> sizes = Splitter()->sizes();
  return {sizes.begin(), sizes.end()};
}

void TklPlatformSplitter::SetSizes(const std::vector<int>& sizes) {
  // Qt shares out the space it has in proportion: 100 and 300 in 800 pixels become about 200 and
  // 600.
  Splitter()->setSizes(QList<int>(sizes.begin(), sizes.end()));
}
