#ifndef RUV_VIDEO_TEXTURELANGUAGE_H_INCLUDED
#define RUV_VIDEO_TEXTURELANGUAGE_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace video
{

//! The language index of the game's string manager (0 English ... 5 Japanese,
//! 6 Russian). The engine never includes game code: the game registers the query
//! at start-up; with none registered the language is unknown (-1).
typedef s32 (*LanguageQuery)();
void setLanguageQuery(LanguageQuery query);
s32 getCurrentLanguage();

//! With this language an unlocked texture re-specifies its whole level 0.
const s32 LANGUAGE_JAPANESE = 5;

} // namespace video
} // namespace ruv

#endif
