#pragma once

#include <string>
#include <vector>

#include "core/net/http_client.h"

// A multipart/form-data body (RFC 7578) of text fields and files, as the Bot API takes uploads:
//   --{boundary}\r\n
//   Content-Disposition: form-data; name="chat_id"\r\n\r\n
//   @channel\r\n
//   --{boundary}\r\n
//   Content-Disposition: form-data; name="poster"; filename="poster.jpg"\r\n
//   Content-Type: image/jpeg\r\n\r\n
//   {bytes}\r\n
//   --{boundary}--\r\n
// The boundary is chosen so that it occurs in no part.
namespace reelnest::telegram {

struct FormPart {
  std::string name;
  std::string value;         // text, or the file's bytes
  std::string filename;      // empty for a text field
  std::string content_type;  // of a file
};

class MultipartForm {
 public:
  void add_field(std::string name, std::string value);
  void add_file(std::string name, std::string filename, std::string content_type,
                std::string bytes);

  const std::vector<FormPart>& parts() const { return parts_; }
  // The body with its content type "multipart/form-data; boundary=...".
  net::PostBody body() const;

 private:
  std::vector<FormPart> parts_;
};

}  // namespace reelnest::telegram
