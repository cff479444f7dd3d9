#ifndef KELVARA_MENU_MENUCOMMANDS_H_INCLUDED
#define KELVARA_MENU_MENUCOMMANDS_H_INCLUDED

// The families of the script commands that MenuBase::OnFSCommand dispatches,
// one unit each, and what they share.

#include "game/menu/MenuBase.h"

#include <cstddef>
#include <string>

class Comms;
namespace vqswf
{
class character;
}

struct MenuCommands
{
	typedef void (*Handler)(MenuBase& page, MenuFX& movie, const char* argument);

	struct Command
	{
		const char* name;
		Handler run;
	};

	struct Family
	{
		const Command* commands;
		size_t count;
	};

	template <size_t N>
	static Family Of(const Command (&commands)[N])
	{
		return Family{commands, N};
	}

	static Family MenuStack();
	static Family Local();
	static Family Online();
	static Family MatchSettings();
	static Family GameFlow();
	static Family Options();

	//! The application's network transport; null without one.
	static Comms* Transport();
	//! The entry number in the argument's last two characters, less one: -1
	//! unless both are digits and the number is 1..count.
	static int EntryIndex(const char* argument, int count);
	//! A list entry's clip path: the prefix, the number in two digits, then the child path.
	static std::string EntryPath(const char* prefix, int number, const char* child = "");
	//! Plays a sound resource once at full volume and pitch.
	static void PlaySoundOnce(int id);
	//! A clip under the page's own clip; null without one.
	static vqswf::character* PageChild(MenuBase& page, const char* path);
	//! A movie number as an int: false (value left alone) unless it is finite
	//! and within int's range.
	static bool ToInt(double number, int& value);
};

#endif
