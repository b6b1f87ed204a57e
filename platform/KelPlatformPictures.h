#pragma once
// Pictures read from files by the format their names give, so that no image
// plugin is loaded to guess it, and icons of picture files.
//
// An icon's files are decoded only when the icon is first drawn. The main window builds the tool bars of every design type at
// start-up and shows few of them; decoding every button's pictures there
// was a third of the start-up's work.

#include <QIcon>
#include <QPixmap>
#include <QStringList>

// The icon of the readable files among `files` (a picture and its
// "@2x" twin, say), or a null icon when none can be read. Only each
// file's header is read now.
QIcon MakePictureIcon(const QStringList& files);

// The picture in `file`, read as the format its name ends in; a null
// picture when it cannot be read.
QPixmap ReadPicture(const QString& file);
