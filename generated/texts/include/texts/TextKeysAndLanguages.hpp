#ifndef TEXTS_TEXTKEYSANDLANGUAGES_HPP
#define TEXTS_TEXTKEYSANDLANGUAGES_HPP

// Generated: the languages and text keys of the application.

#include <hmi/hal/Types.hpp>

typedef enum
{
    GB = 0,
    NUMBER_OF_LANGUAGES
} LANGUAGES;

/// The application has no typed texts; its one text (empty) belongs to no key.
static const hmi::uint16 NUMBER_OF_TEXT_KEYS = 0;

#endif
