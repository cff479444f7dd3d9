#include "game/app/InputScript.h"

#include "engine/core/ruvByteReader.h"
#include "game/memory/Logger.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>

namespace
{
struct KindName
{
	const char* name;
	InputScript::Kind kind;
	//! the words after the kind
	int arguments;
};

const KindName Kinds[] = {
	{"down", InputScript::Down, 2},
	{"up", InputScript::Up, 2},
	{"move", InputScript::Move, 2},
	{"key", InputScript::Key, 1},
	{"keyup", InputScript::KeyUp, 1},
	{"shot", InputScript::Shot, 1},
	{"quit", InputScript::Quit, 0},
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

//! The words of a line up to its comment; false when there are more than max.
bool splitWords(const char* text, size_t size, std::string* words, int max, int& count)
{
	count = 0;
	size_t i = 0;
	while (i < size && text[i] != '#')
	{
		if (isSpace(text[i]))
		{
			++i;
			continue;
		}
		if (count == max)
			return false;
		std::string& word = words[count++];
		while (i < size && !isSpace(text[i]) && text[i] != '#')
			word += text[i++];
	}
	return true;
}

//! A decimal number of at most max, without sign; false for anything else.
bool parseNumber(const std::string& word, unsigned max, unsigned& out)
{
	if (word.empty())
		return false;
	unsigned long long value = 0;
	for (char c : word)
	{
		if (c < '0' || c > '9')
			return false;
		value = value * 10 + (unsigned)(c - '0');
		if (value > max)
			return false;
	}
	out = (unsigned)value;
	return true;
}
} // namespace

void InputScript::refuse(unsigned line, const char* why)
{
	++Refused;
	logger::error("input script line %u: %s\n", line, why);
}

void InputScript::read(const void* data, size_t size)
{
	ruv::core::ByteReader in(data, size);
	char text[MaxLineBytes];
	unsigned line = 0;
	while (in.left())
	{
		if (line == MaxLines)
		{
			refuse(line + 1, "more than 100000 lines, the rest is ignored");
			return;
		}
		++line;
		size_t length = 0;
		bool tooLong = false, zero = false;
		while (in.left())
		{
			const char c = (char)in.u8();
			if (c == '\n')
				break;
			if (c == 0)
				zero = true;
			if (length < MaxLineBytes)
				text[length++] = c;
			else
				tooLong = true;
		}
		if (tooLong)
			refuse(line, "longer than 256 bytes");
		else if (zero)
			refuse(line, "holds a zero byte");
		else
			readLine(text, length, line);
	}
}

bool InputScript::readLine(const char* text, size_t size, unsigned line)
{
	// time, kind and at most two arguments; a fifth word is always too many
	std::string words[5];
	int count = 0;
	if (!splitWords(text, size, words, 5, count))
	{
		refuse(line, "too many words");
		return false;
	}
	if (count == 0)
		return true;
	Step step;
	step.line = line;
	if (!parseNumber(words[0], MaxTime, step.ms))
	{
		refuse(line, "the time is not a number of milliseconds");
		return false;
	}
	if (!Steps.empty() && step.ms < Steps.back().ms)
	{
		refuse(line, "the time goes backwards");
		return false;
	}
	if (count < 2)
	{
		refuse(line, "no kind");
		return false;
	}
	const KindName* kind = nullptr;
	for (const KindName& k : Kinds)
		if (words[1] == k.name)
			kind = &k;
	if (!kind)
	{
		refuse(line, "unknown kind");
		return false;
	}
	step.kind = kind->kind;
	const int arguments = kind->arguments;
	if (count - 2 != arguments)
	{
		refuse(line, count - 2 < arguments ? "too few arguments" : "too many arguments");
		return false;
	}
	unsigned a = 0, b = 0;
	switch (kind->kind)
	{
	case Down:
	case Up:
	case Move:
		if (!parseNumber(words[2], WindowWidth - 1, a) || !parseNumber(words[3], WindowHeight - 1, b))
		{
			refuse(line, "a point outside the 320x480 window");
			return false;
		}
		break;
	case Key:
	case KeyUp:
		if (!parseNumber(words[2], SDLK_LAST - 1, a) || a == 0)
		{
			refuse(line, "not an SDL key number");
			return false;
		}
		break;
	case Shot:
		step.file = words[2];
		break;
	case Quit:
		break;
	}
	step.a = (int)a;
	step.b = (int)b;
	Steps.push_back(step);
	return true;
}

bool InputScript::load(const char* path)
{
	std::FILE* file = path && *path ? std::fopen(path, "rb") : nullptr;
	if (!file)
	{
		logger::error("input script %s: cannot be read\n", path ? path : "");
		return false;
	}
	// a file larger than any full script can be is read only up to that size:
	// the line limits refuse what lies beyond
	std::vector<char> bytes;
	char block[4096];
	size_t got;
	while (bytes.size() <= MaxFileBytes && (got = std::fread(block, 1, sizeof(block), file)) > 0)
		bytes.insert(bytes.end(), block, block + got);
	const bool failed = std::ferror(file) != 0;
	std::fclose(file);
	if (failed)
	{
		logger::error("input script %s: cannot be read\n", path);
		return false;
	}
	if (bytes.size() > MaxFileBytes + 1)
		bytes.resize(MaxFileBytes + 1);
	read(bytes.data(), bytes.size());
	logger::msg("input script %s: %u steps, %u lines refused\n", path, (unsigned)Steps.size(), Refused);
	return true;
}

const InputScript::Step* InputScript::next(unsigned now)
{
	if (Next >= Steps.size() || Steps[Next].ms > now)
		return nullptr;
	return &Steps[Next++];
}

bool InputScript::toEvent(const Step& step, SDL_Event& event)
{
	std::memset(&event, 0, sizeof(event));
	switch (step.kind)
	{
	case Down:
	case Up:
		// the mouse, device 0, stands for the first finger
		event.type = step.kind == Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
		event.button.button = SDL_BUTTON_LEFT;
		event.button.state = step.kind == Down ? SDL_PRESSED : SDL_RELEASED;
		event.button.x = (Uint16)step.a;
		event.button.y = (Uint16)step.b;
		return true;
	case Move:
		event.type = SDL_MOUSEMOTION;
		event.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
		event.motion.x = (Uint16)step.a;
		event.motion.y = (Uint16)step.b;
		return true;
	case Key:
	case KeyUp:
		event.type = step.kind == Key ? SDL_KEYDOWN : SDL_KEYUP;
		event.key.state = step.kind == Key ? SDL_PRESSED : SDL_RELEASED;
		event.key.keysym.sym = (SDLKey)step.a;
		// printable keys type their own character, as SDL's unicode translation gives them
		if (step.kind == Key && step.a >= 32 && step.a < 127)
			event.key.keysym.unicode = (Uint16)step.a;
		return true;
	case Shot:
	case Quit:
		break;
	}
	return false;
}

bool InputScript::parseFixedStep(const char* text, unsigned& ms)
{
	unsigned value = 0;
	if (!text || !parseNumber(text, MaxFixedStep, value) || value == 0)
	{
		logger::error("KELVARA_FIXED_STEP: not a whole number of milliseconds from 1 to %u\n", MaxFixedStep);
		return false;
	}
	ms = value;
	return true;
}

bool InputScript::parseSeed(const char* text, unsigned& seed)
{
	unsigned value = 0;
	if (!text || !parseNumber(text, MaxTime, value))
	{
		logger::error("KELVARA_SEED: not a whole number from 0 to %u\n", MaxTime);
		return false;
	}
	seed = value;
	return true;
}
