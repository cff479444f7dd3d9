#ifndef GAME_TEXT_TYPELANGUAGE_H_INCLUDED
#define GAME_TEXT_TYPELANGUAGE_H_INCLUDED

//! The languages of the string tables; LANGUAGE_NONE loads none.
enum TypeLanguage
{
	LANGUAGE_EN = 0,
	LANGUAGE_FR = 1,
	LANGUAGE_DE = 2,
	LANGUAGE_SP = 3,
	LANGUAGE_IT = 4,
	LANGUAGE_JP = 5,
	LANGUAGE_RU = 6,
	LANGUAGE_NONE = 7
};

//! The file name part of each language ("text_%s_lang"), LANGUAGE_EN to LANGUAGE_RU.
extern const char* const LANGUAGE_NAMES[LANGUAGE_NONE];

#endif
