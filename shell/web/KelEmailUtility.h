#pragma once
// E-mail addresses as the program's dialogs read them: a local part and a
// domain on either side of the first at sign, each trimmed of blanks. No
// further syntax is checked.
//
// No windows; any thread.

#include <string>

class TklEmailUtility {
 public:
  // The parts either side of the first "@", trimmed of blanks and control
  // characters; true when both are non-empty (the parts are set either way).
  static bool SplitAddress(const std::string& address, std::string& local, std::string& domain);
  static bool IsValidAddress(const std::string& address);
  // The trimmed domain of a valid address; false and empty otherwise.
  static bool DomainOf(const std::string& address, std::string& domain);
  // The list with the address appended, after a "," when the list is not
  // empty; an address that is not valid leaves the list as it is. True when
  // appended.
  static bool AppendAddress(const std::string& list, const std::string& address, std::string& result);
};
