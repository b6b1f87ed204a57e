/*
 * Turns an argument vector into Qt's form, the first entry as the program and the others as its
 * list, and starts it detached.
 */
#include "platform/KelPlatformProcess.h"

#include "platform/KelPlatformQt.h"

#include <QProcess>
#include <QStringList>

bool TklPlatformProcess::StartDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front().empty()) return false;
  QStringList rest;
  for (std::size_t i = 1; i < arguments.size(); ++i) rest.append(ToQt(arguments[i]));
  return QProcess::startDetached(ToQt(arguments.front()), rest);
}
