#include "platform/KelPlatformPictures.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

#include <utility>

namespace {

// The size a picture file says it has, read from its header alone; empty
// when the file is missing or not a picture. The format comes from the
// name, so no image plugin is loaded to guess it.
QSize HeaderSize(const QString& file) {
  if (!QFileInfo::exists(file)) return QSize();
  QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return reader.canRead() ? reader.size() : QSize();
}

// Answers sizes from the headers; anything that draws reads the files once
// into an ordinary icon and asks it.
class TklPictureIconEngine : public QIconEngine {
 public:
  TklPictureIconEngine(QStringList files, QList<QSize> sizes) : files_(std::move(files)), sizes_(std::move(sizes)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Loaded().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Loaded().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Loaded().actualSize(size, mode, state);
  }
  // As an icon made from files: the files' own sizes, for the normal look.
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return mode == QIcon::Normal && state == QIcon::Off ? sizes_ : QList<QSize>();
  }
  bool isNull() override { return sizes_.isEmpty(); }
  QString key() const override { return QStringLiteral("TklPictureIconEngine"); }
  QIconEngine* clone() const override { return new TklPictureIconEngine(*this); }

 private:
  const QIcon& Loaded() {
    if (loaded_.isNull())
      for (const QString& file : files_) loaded_.addFile(file);
    return loaded_;
  }

  QStringList files_;
  QList<QSize> sizes_;
  QIcon loaded_;
};

}  // namespace

QIcon MakePictureIcon(const QStringList& files) {
  QStringList readable;
  QList<QSize> sizes;
  for (const QString& file : files) {
    const QSize size = HeaderSize(file);
    if (size.isEmpty()) continue;
    readable << file;
    sizes << size;
  }
  if (readable.isEmpty()) return QIcon();
  return QIcon(new TklPictureIconEngine(std::move(readable), std::move(sizes)));
}

QPixmap ReadPicture(const QString& file) {
  QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}
