#pragma once
// Reads printed PDF files back through the poppler tools: the page count,
// a page rasterized to grey pixels without smoothing, and the boxes of the
// words on it.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::string RunAndRead(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// -1 when the file cannot be read.
inline int PdfPageCount(const std::filesystem::path& pdf) {
  const std::string info = RunAndRead("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

struct GreyPage {
  int Width = 0;
  int Height = 0;
  std::vector<unsigned char> Pixels;
  bool Dark(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x] < 128; }
  // The box round the dark pixels; false when there is none.
  bool DarkBox(int& left, int& top, int& right, int& bottom) const {
    left = Width, top = Height, right = -1, bottom = -1;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        if (Dark(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    return right >= 0;
  }
};

// One page (the first unless named) at the resolution, grey, without
// smoothing.
inline GreyPage RasterizePdf(const std::filesystem::path& pdf, int dotsPerInch, int pageNumber = 1) {
  const std::filesystem::path prefix = pdf.parent_path() / "page";
  const std::string number = std::to_string(pageNumber);
  RunAndRead("pdftoppm -gray -aa no -aaVector no -singlefile -f " + number + " -l " + number + " -r " +
             std::to_string(dotsPerInch) + " " +
             Quoted(pdf) + " " + Quoted(prefix) + " 2>/dev/null");
  GreyPage page;
  std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> page.Width >> page.Height >> maxValue;
  in.get();
  if (magic != "P5" || page.Width <= 0 || page.Height <= 0) return GreyPage{};
  page.Pixels.resize(static_cast<std::size_t>(page.Width) * page.Height);
  in.read(reinterpret_cast<char*>(page.Pixels.data()), static_cast<std::streamsize>(page.Pixels.size()));
  return page;
}

// The longest side, in pixels, of the dark box in the middle half of a
// printed page: what lies inside the page, away from its border and title;
// 0 when nothing is dark there.
inline int MiddleDarkLength(const GreyPage& page) {
  int left = page.Width, top = page.Height, right = -1, bottom = -1;
  for (int y = page.Height / 4; y < 3 * page.Height / 4; ++y)
    for (int x = page.Width / 4; x < 3 * page.Width / 4; ++x)
      if (page.Dark(x, y))
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  return right < 0 ? 0 : std::max(right - left, bottom - top) + 1;
}

struct PdfWord {
  std::string Text;
  double XMin = 0, YMin = 0, XMax = 0, YMax = 0;  // points
};

// The words of every page, or of one page when it is named.
inline std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf, int pageNumber = 0) {
  const std::string range =
      pageNumber > 0 ? "-f " + std::to_string(pageNumber) + " -l " + std::to_string(pageNumber) + " " : "";
  const std::string html = RunAndRead("pdftotext -bbox " + range + Quoted(pdf) + " - 2>/dev/null");
  std::vector<PdfWord> words;
  const auto attribute = [](const std::string& tag, const char* name) {
    const auto at = tag.find(std::string(name) + "=\"");
    return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + std::string(name).size() + 2));
  };
  for (std::size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
    const auto close = html.find('>', at);
    const auto end = html.find("</word>", close);
    const std::string tag = html.substr(at, close - at);
    words.push_back({html.substr(close + 1, end - close - 1), attribute(tag, "xMin"), attribute(tag, "yMin"),
                     attribute(tag, "xMax"), attribute(tag, "yMax")});
  }
  return words;
}

// A page's size in points, as "W x H"; empty when the file cannot be read.
inline std::string PdfPageSize(const std::filesystem::path& pdf, int pageNumber) {
  const std::string number = std::to_string(pageNumber);
  const std::string info =
      RunAndRead("pdfinfo -f " + number + " -l " + number + " " + Quoted(pdf) + " 2>/dev/null");
  const std::string label = " " + number + " size: ";
  const auto at = info.find(label);
  if (at == std::string::npos) return {};
  const auto from = at + label.size();
  return info.substr(from, info.find(" pts", from) - from);
}

// The words of a page joined by blanks.
inline std::string PdfPageText(const std::filesystem::path& pdf, int pageNumber) {
  std::string text;
  for (const PdfWord& word : PdfWords(pdf, pageNumber)) text += (text.empty() ? "" : " ") + word.Text;
  return text;
}
