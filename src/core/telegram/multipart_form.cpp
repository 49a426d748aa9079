/*
 * Collects text fields and files and joins them into one multipart body. The parts are only stored
 * when added; body picks the boundary once they are all known, and leaves them unchanged, so it
 * can be called again.
 */
#include "core/telegram/multipart_form.h"

#include <algorithm>

namespace reelnest::telegram {
namespace {

bool occurs_in_a_part(const std::vector<FormPart>& parts, const std::string& boundary) {
  return std::ranges::any_of(parts, [&](const FormPart& part) {
    return part.value.find(boundary) != std::string::npos ||
           part.filename.find(boundary) != std::string::npos;
  });
}

std::string choose_boundary(const std::vector<FormPart>& parts) {
  std::string boundary = "ReelnestFormBoundary";
  // Tries the plain name first, then numbered ones: "0x0", "1x2654435761" and, with 32-bit
  // wrap-around, "2x1013904226" as endings. The counter makes each candidate differ from the last.
  for (unsigned counter = 0; occurs_in_a_part(parts, boundary); ++counter) {
    boundary = "ReelnestFormBoundary" + std::to_string(counter) + "x" +
               std::to_string(counter * 2654435761u);
  }
  return boundary;
}

// Field names and file names are the program's own ASCII texts; a quote or line break in one
// would end the header early, so they are left out.
std::string header_safe(const std::string& text) {
  std::string safe;
  for (const char c : text) {
    if (c != '"' && c != '\r' && c != '\n' && c != '\\') {
      safe += c;
    }
  }
  return safe;
}

}  // namespace

void MultipartForm::add_field(std::string name, std::string value) {
  parts_.push_back({std::move(name), std::move(value), {}, {}});
}

void MultipartForm::add_file(std::string name, std::string filename, std::string content_type,
                             std::string bytes) {
  parts_.push_back(
      {std::move(name), std::move(bytes), std::move(filename), std::move(content_type)});
}

net::PostBody MultipartForm::body() const {
  const std::string boundary = choose_boundary(parts_);
  std::string bytes;
  for (const FormPart& part : parts_) {
    bytes += "--" + boundary + "\r\n";
    bytes += "Content-Disposition: form-data; name=\"" + header_safe(part.name) + "\"";
    // The file name alone decides the kind of part: without one, no Content-Type is written, even
    // if the part came from add_file.
    if (!part.filename.empty()) {
      bytes += "; filename=\"" + header_safe(part.filename) + "\"\r\n";
      bytes += "Content-Type: " + header_safe(part.content_type);
    }
    // The first line break ends the last header and the second makes the blank line before the
    // value. The break after the value belongs to the next boundary, not to the value.
    bytes += "\r\n\r\n";
    bytes += part.value;
    bytes += "\r\n";
  }
  bytes += "--" + boundary + "--\r\n";
  return {"multipart/form-data; boundary=" + boundary, std::move(bytes)};
}

}  // namespace reelnest::telegram
