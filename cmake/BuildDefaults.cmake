# Values a maker fixes when configuring a build. A user overrides them in user_settings.json,
# the environment (REELNEST_*) overrides both. No API key is built in.
set(REELNEST_DEFAULT_TMDB_API_KEY "" CACHE STRING "TMDB API key built into the program (empty: none)")
set(REELNEST_DEFAULT_TMDB_API_BASE "https://api.themoviedb.org" CACHE STRING "TMDB API origin")
set(REELNEST_DEFAULT_TMDB_IMAGE_BASE "https://image.tmdb.org" CACHE STRING "TMDB image server origin")
set(REELNEST_DEFAULT_TRANSLATE_URL "https://translate.googleapis.com" CACHE STRING "Translation service origin")
set(REELNEST_DEFAULT_UPDATE_URL "https://reelnest.example/updates" CACHE STRING "Update server base URL")
set(REELNEST_DEFAULT_SITE_URL "https://reelnest.example" CACHE STRING "The maker's site")
set(REELNEST_DEFAULT_WATERMARK_TEXT "Reelnest" CACHE STRING "Watermark text drawn on posters")
set(REELNEST_DEFAULT_WHATSAPP_GROUP_LINK "https://chat.whatsapp.com/YourGroupInviteCode" CACHE STRING
    "Default WhatsApp group invitation link")
set(REELNEST_DEFAULT_DEVELOPER_NAME "Reelnest" CACHE STRING "Credit text: the developer's name")
set(REELNEST_DEFAULT_DEVELOPER_HANDLE "@reelnest" CACHE STRING "Credit text: the developer's messaging handle")
set(REELNEST_DEFAULT_DEVELOPER_EMAIL "info@reelnest.example" CACHE STRING "Credit text: the developer's e-mail")
set(REELNEST_DEFAULT_DEVELOPER_WEB "https://reelnest.example" CACHE STRING "Credit text: the maker's web address")
set(REELNEST_DEFAULT_TELEGRAM_API_BASE "https://api.telegram.org" CACHE STRING "Telegram Bot API origin")
