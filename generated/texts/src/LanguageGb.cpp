// Generated: the texts of language GB, as indices into texts_all_languages.

#include <hmi/hal/Types.hpp>

extern const hmi::uint32 indicesGb[] = {0};
