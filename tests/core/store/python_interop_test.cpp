// Files written here must read the same in Python and the other way round: Fernet tokens with
// Python's cryptography package, and every JSON layout with Python's json module.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/store/encrypted_store.h"
#include "core/store/fernet.h"
#include "core/store/json_text.h"
#include "support/test_app.h"

namespace reelnest::store {
namespace {

const std::string SCRIPT = REELNEST_FIXTURES_DIR "/python/interop.py";

// Tries the system's interpreter first, then the one on the PATH, and takes the first that can
// import the package. The import's exit status decides; its output is thrown away. An empty answer
// means that neither can, and the fixture then skips its tests.
std::string python_with_cryptography() {
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(candidate) + " -c 'import cryptography' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) {
      return candidate;
    }
  }
  return {};
}

// A stream from popen has to be closed with pclose, which also waits for the child process; the
// default deleter or fclose would not do that.
struct PipeClose {
  void operator()(FILE* pipe) const { ::pclose(pipe); }
};

// Returns what the script writes to standard output. The exit status is not looked at, so a failed
// script shows only in its output. The shell splits the command at spaces, so a single argument
// must not contain one.
std::string run_python(const std::string& python, const std::string& args) {
  const std::string command = python + " " + SCRIPT + " " + args;
  std::unique_ptr<FILE, PipeClose> pipe(::popen(command.c_str(), "r"));
  std::string output;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
    // Appended by count, not as a C string, so a zero byte would not cut the output short.
    output.append(buffer.data(), n);
  }
  return output;
}

class PythonInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    python_ = python_with_cryptography();
    if (python_.empty()) {
      // Skipping in SetUp keeps the test body from running, so the bodies can count on python_
      // being set.
      GTEST_SKIP() << "no python3 with the cryptography package";
    }
  }
  // Writes below the test's own root and returns the path as text, ready for the script's command
  // line.
  std::string file(const std::string& name, const std::string& content) {
    const auto path = app_.root() / name;
    test::write_text(path, content);
    return path.string();
  }
  std::string python_;
  test::TestApp app_;
};

TEST_F(PythonInterop, PythonReadsOurDocumentsAndWeReadPython) {
  const Json document =
      Json::parse(R"({"tt0111161": {"path": "C:/فیلم‌ها", "mode": "sub"}})");
  save_encrypted_file(app_.context(), "imdb_index.json", document);
  const std::string key = (app_.app_data_dir() / ".key").string();
  const std::string token = (app_.app_data_dir() / "imdb_index.json").string();
  // Python gets the program's key file as it lies on disk, so the key's format is checked together
  // with the token's.
  EXPECT_EQ(parse_json(run_python(python_, "fernet-decrypt " + key + " " + token)), document);

  const std::string payload = R"({"version": "6.6.0", "title": "\u0631\u06cc\u0644"})";
  const std::string python_token =
      run_python(python_, "fernet-encrypt " + key + " " + file("payload.json", payload));
  // Python's token is put where the program keeps this document, so it is read back by the
  // ordinary loading path.
  test::write_text(app_.app_data_dir() / "update_info.json", python_token);
  EXPECT_EQ(load_encrypted_file(app_.context(), "update_info.json"), parse_json(payload));
}

// A document file that an editor ended with a line break still reads in Python; so it does here,
// and it is not set aside.
TEST_F(PythonInterop, ADocumentEndingInALineBreakReadsAsInPython) {
  const Json document = Json::parse(R"({"available": true, "new_version": "6.6.0"})");
  save_encrypted_file(app_.context(), "update_info.json", document);
  const auto path = app_.app_data_dir() / "update_info.json";
  const std::string key = (app_.app_data_dir() / ".key").string();
  // Kept from before the loop, so each round adds its ending to the token as saved and not to the
  // round before.
  const std::string token = test::read_text(path);
  for (const char* ending : {"\n", "\r\n"}) {
    test::write_text(path, token + ending);
    EXPECT_EQ(parse_json(run_python(python_, "fernet-decrypt " + key + " " + path.string())),
              document);
    EXPECT_EQ(load_encrypted_file(app_.context(), "update_info.json"), document);
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  // Setting a file aside would leave a notice for the user.
  EXPECT_TRUE(app_.take_notices().empty());
}

TEST_F(PythonInterop, EveryJsonLayoutMatchesPythonByteForByte) {
  const std::string source = REELNEST_FIXTURES_DIR "/python/documents.json";
  const Json document = parse_json(test::read_text(source));
  const std::pair<const char*, JsonLayout> layouts[] = {{"indented", JsonLayout::indented},
                                                        {"one_line", JsonLayout::one_line},
                                                        {"ascii_line", JsonLayout::ascii_line}};
  for (const auto& [name, layout] : layouts) {
    const std::string python_text =
        run_python(python_, std::string("json-dump ") + name + " " + source);
    // A script that failed gives no text; stopping here names the layout instead of going on to
    // parse nothing.
    ASSERT_FALSE(python_text.empty()) << name;
    // Compared as text, so spacing, escapes, member order and the end of the output all count; the
    // next check covers the reading direction.
    EXPECT_EQ(to_json_text(document, layout), python_text) << name;
    EXPECT_EQ(parse_json(python_text), document) << name;
  }
}

}  // namespace
}  // namespace reelnest::store
