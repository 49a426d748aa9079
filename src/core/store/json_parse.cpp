#include <string>
#include <unordered_map>
#include <vector>

#include "core/store/json_text.h"

namespace reelnest::store {
namespace {

// Builds the document as nlohmann's own parser does, but finds an object's members by a hash
// of their names once the object has grown past a few: the ordered object searches its members
// one by one, which made reading a large object quadratic in its size. A repeated member keeps
// its first place and takes the last value, as with the ordered object's operator[].
class JsonBuilder : public nlohmann::json_sax<Json> {
 public:
  Json take() { return std::move(root_); }

  bool null() override { return place(nullptr); }
  bool boolean(bool value) override { return place(value); }
  bool number_integer(number_integer_t value) override { return place(value); }
  bool number_unsigned(number_unsigned_t value) override { return place(value); }
  bool number_float(number_float_t value, const string_t&) override { return place(value); }
  bool string(string_t& value) override { return place(std::move(value)); }
  bool binary(binary_t& value) override { return place(Json::binary(std::move(value))); }

  bool start_object(std::size_t) override {
    open_.push_back({place_value(Json::object()), {}});
    return true;
  }
  bool key(string_t& name) override {
    // The ordered object is a vector of members; its own operator[] takes names.
    Json::object_t::Container& members = open_.back().value->get_ref<Json::object_t&>();
    std::unordered_map<std::string, std::size_t>& positions = open_.back().positions;
    if (positions.empty() && members.size() >= HASHED_FROM) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        positions.emplace(members[i].first, i);
      }
    }
    std::size_t position = members.size();
    if (positions.empty()) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].first == name) {
          position = i;
          break;
        }
      }
    } else if (const auto found = positions.find(name); found != positions.end()) {
      position = found->second;
    } else {
      positions.emplace(name, position);
    }
    if (position == members.size()) {
      members.emplace_back(std::move(name), nullptr);
    }
    member_ = &members[position].second;
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    open_.push_back({place_value(Json::array()), {}});
    return true;
  }
  bool end_array() override {
    open_.pop_back();
    return true;
  }
  // Throws the error as its own type, as the library's parser does.
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    switch ((error.id / 100) % 100) {
      case 1:
        throw static_cast<const Json::parse_error&>(error);
      case 2:
        throw static_cast<const Json::invalid_iterator&>(error);
      case 3:
        throw static_cast<const Json::type_error&>(error);
      case 4:
        throw static_cast<const Json::out_of_range&>(error);
      default:
        throw static_cast<const Json::other_error&>(error);
    }
  }

 private:
  static constexpr std::size_t HASHED_FROM = 16;

  struct OpenContainer {
    Json* value;
    std::unordered_map<std::string, std::size_t> positions;  // filled once the object is large
  };

  template <typename Value>
  bool place(Value&& value) {
    place_value(Json(std::forward<Value>(value)));
    return true;
  }

  // Stores `value` where the text puts it and answers where it now lives. The address stays
  // valid while the value is open: its parent only grows after the value is closed.
  Json* place_value(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      parent.get_ref<Json::array_t&>().push_back(std::move(value));
      return &parent.get_ref<Json::array_t&>().back();
    }
    *member_ = std::move(value);
    return member_;
  }

  Json root_;
  std::vector<OpenContainer> open_;
  Json* member_ = nullptr;
};

// One pass over the text counting open brackets outside strings; what is not JSON otherwise is
// left to the parser.
void check_nesting_depth(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MAX_JSON_DEPTH) {
        throw Json::parse_error::create(
            101, i + 1, "nesting deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels",
            nullptr);
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
}

}  // namespace

Json parse_json(std::string_view text) {
  check_nesting_depth(text);
  JsonBuilder builder;
  Json::sax_parse(text.begin(), text.end(), &builder);
  return builder.take();
}

}  // namespace reelnest::store
