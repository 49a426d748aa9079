#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace reelnest::metadata {

// TMDB's English genre names and the Persian names the program shows. The two names with
// "علمی‌تخیلی" carry a zero-width non-joiner (U+200C) between the words.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 30> genre_translate{{
    {"Action", "اکشن"},
    {"Adventure", "ماجراجویی"},
    {"Animation", "انیمیشن"},
    {"Comedy", "کمدی"},
    {"Crime", "جنایی"},
    {"Documentary", "مستند"},
    {"Drama", "درام"},
    {"Family", "خانوادگی"},
    {"Fantasy", "فانتزی"},
    {"History", "تاریخی"},
    {"Horror", "ترسناک"},
    {"Music", "موسیقی"},
    {"Mystery", "رمزآلود"},
    {"Romance", "عاشقانه"},
    {"Science Fiction", "علمی\u200cتخیلی"},
    {"TV Movie", "تلویزیونی"},
    {"Thriller", "هیجانی"},
    {"War", "جنگی"},
    {"Western", "وسترن"},
    {"Action & Adventure", "اکشن و ماجراجویی"},
    {"Sci-Fi & Fantasy", "علمی\u200cتخیلی و فانتزی"},
    {"Drama & Romance", "درام و عاشقانه"},
    {"Crime & Drama", "جنایی و درام"},
    {"Comedy & Drama", "کمدی و درام"},
    {"Action & Comedy", "اکشن و کمدی"},
    {"Horror & Thriller", "ترسناک و هیجانی"},
    {"Mystery & Thriller", "رمزآلود و هیجانی"},
    {"Romance & Drama", "عاشقانه و درام"},
    {"Family & Animation", "خانوادگی و انیمیشن"},
    {"Documentary & History", "مستند و تاریخی"},
}};

// The Persian name of an English genre (exact, case-sensitive match), or the name itself.
std::string translate_genre(std::string_view english_name);

}  // namespace reelnest::metadata
