#include "tools/writers/AnimScriptWriter.h"

#include "tools/writers/GameDataWriter.h"

namespace kvtest
{

AnimScriptWriter& AnimScriptWriter::anim(const std::string& name)
{
	Entry e;
	e.animation = name;
	entries.push_back(e);
	return *this;
}

AnimScriptWriter& AnimScriptWriter::sound(int32_t frame, const std::string& name, bool looping, bool play)
{
	Event e;
	e.frame = frame;
	e.type = SOUND;
	e.name = name;
	e.looping = looping ? 1 : 0;
	e.play = play ? 1 : 0;
	entries.back().events.push_back(e);
	return *this;
}

AnimScriptWriter& AnimScriptWriter::event(int32_t frame, int32_t type)
{
	Event e;
	e.frame = frame;
	e.type = type;
	entries.back().events.push_back(e);
	return *this;
}

AnimScriptWriter& AnimScriptWriter::texts(int32_t frame, const std::string& first, const std::string& second)
{
	Event e;
	e.frame = frame;
	e.type = TEXTS;
	e.name = first;
	e.second = second;
	entries.back().events.push_back(e);
	return *this;
}

AnimScriptWriter& AnimScriptWriter::instruction(int32_t frame, const std::string& target, int32_t code,
	int32_t argument)
{
	Event e;
	e.frame = frame;
	e.type = INSTRUCTION;
	e.name = target;
	e.instruction = code;
	e.argument = argument;
	entries.back().events.push_back(e);
	return *this;
}

std::string AnimScriptWriter::build() const
{
	std::string s;
	for (const Entry& entry : entries)
	{
		putBE32(s, 0);
		putBEText(s, entry.animation);
		putBE32(s, (uint32_t)(entry.countOverride != -1 ? entry.countOverride : (int32_t)entry.events.size()));
		for (const Event& e : entry.events)
		{
			putBE32(s, (uint32_t)e.frame);
			putBE32(s, (uint32_t)e.type);
			switch (e.type)
			{
			case SOUND:
				putBEText(s, e.name);
				putBE32(s, (uint32_t)e.looping);
				putBE32(s, (uint32_t)e.play);
				break;
			case TEXTS:
				putBEText(s, e.name);
				putBEText(s, e.second);
				break;
			case INSTRUCTION:
				putBEText(s, e.name);
				putBE32(s, (uint32_t)e.instruction);
				putBE32(s, (uint32_t)e.argument);
				break;
			default:
				break;
			}
		}
	}
	return s;
}

} // namespace kvtest
