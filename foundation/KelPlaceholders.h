#pragma once
// Numbered placeholders "%s1" to "%s6" in message texts. Each placeholder's
// first occurrence is replaced, in number order, in the text obtained so far;
// a placeholder that does not occur is skipped and later occurrences stay.

#include <string>
#include <string_view>

std::string FormatPlaceholders(std::string_view message, std::string_view s1);
std::string FormatTwoPlaceholders(std::string_view message, std::string_view s1, std::string_view s2);
std::string FormatSixPlaceholders(std::string_view message, std::string_view s1, std::string_view s2,
                                  std::string_view s3, std::string_view s4, std::string_view s5,
                                  std::string_view s6);
