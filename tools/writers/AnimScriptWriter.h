#ifndef KV_TESTS_ANIMSCRIPTWRITER_H_INCLUDED
#define KV_TESTS_ANIMSCRIPTWRITER_H_INCLUDED

// The animation script ("dope") resource of an object's model, big endian: per animation an
// unused word, the animation's name (a 32-bit length and the bytes), the number of events,
// then per event its frame and its record (type, then the fields of that type: a sound's name,
// looping and play flags; two texts; a target name, an instruction and its argument).

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct AnimScriptWriter
{
	enum Type
	{
		SOUND = 0,
		FOOTSTEP = 1,
		TEXTS = 2,
		SHOOT = 3,
		THROW_GRENADE = 4,
		TAKE_GRENADE = 5,
		ROCKET = 6,
		INSTRUCTION = 7
	};
	struct Event
	{
		int32_t frame = 0;
		int32_t type = FOOTSTEP;
		std::string name, second;
		int32_t looping = 0, play = 1, instruction = 0, argument = 0;
	};
	struct Entry
	{
		std::string animation;
		std::vector<Event> events;
		//! written instead of the number of events when not -1 (for damaged data)
		int32_t countOverride = -1;
	};
	std::vector<Entry> entries;

	//! Starts the events of an animation (its name as the script gives it, without "_bdae").
	AnimScriptWriter& anim(const std::string& name);
	AnimScriptWriter& sound(int32_t frame, const std::string& name, bool looping = false, bool play = true);
	//! An event of a type without fields (footstep, shoot, grenades, rocket), or of any type
	//! written with no fields (for damaged data).
	AnimScriptWriter& event(int32_t frame, int32_t type);
	AnimScriptWriter& texts(int32_t frame, const std::string& first, const std::string& second);
	AnimScriptWriter& instruction(int32_t frame, const std::string& target, int32_t code, int32_t argument);

	std::string build() const;
};

} // namespace kvtest

#endif
