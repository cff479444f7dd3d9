#ifndef GAME_APP_INPUT_SCRIPT_H_INCLUDED
#define GAME_APP_INPUT_SCRIPT_H_INCLUDED

// A test driver for the running program: touches, keys, frame grabs and the end
// of the run, each at a time since the first frame, read from a small text file
// that only tests name (KELVARA_INPUT_SCRIPT). One step a line:
//   <ms> down|up|move <x> <y>     mouse button 1 / motion on the 320x480 portrait window
//   <ms> key|keyup <SDL key>      a key pressed / released
//   <ms> shot <file name>         a frame grab of the frame drawn at that time
//   <ms> quit                     the program ends
// '#' starts a comment; blank lines are skipped. A bad line is refused and
// logged with its number; the rest of the script still runs.

#include <cstddef>
#include <string>
#include <vector>

union SDL_Event;

class InputScript
{
public:
	enum Kind
	{
		Down,
		Up,
		Move,
		Key,
		KeyUp,
		Shot,
		Quit
	};

	struct Step
	{
		unsigned ms = 0;
		Kind kind = Quit;
		//! x and y of a touch; the key of a key step
		int a = 0, b = 0;
		//! the file of a frame grab
		std::string file;
		//! the script's line, from 1
		unsigned line = 0;
	};

	static const size_t MaxLineBytes = 256;
	static const unsigned MaxLines = 100000;
	//! The largest file a full script can be: every line at its limit with its newline.
	static const size_t MaxFileBytes = MaxLines * (MaxLineBytes + 1);
	//! Times are kept in 31 bits, so that differences of them are never negative numbers wrapped.
	static const unsigned MaxTime = 0x7fffffffu;
	static const int WindowWidth = 320, WindowHeight = 480;
	//! The longest virtual frame step KELVARA_FIXED_STEP may ask for.
	static const unsigned MaxFixedStep = 1000;
	//! The random picks' seed on virtual time, where runs must replay alike.
	static const unsigned FixedRandomSeed = 82;

	//! Reads a script's text, adding its good steps; every bad line is logged
	//! ("input script line N: ...") and counted in refused().
	void read(const void* data, size_t size);
	//! Reads a script file; false, logged, when it cannot be read.
	bool load(const char* path);

	const std::vector<Step>& steps() const { return Steps; }
	unsigned refused() const { return Refused; }

	//! The next step due at now (ms since the first frame), in order, or null.
	const Step* next(unsigned now);
	bool finished() const { return Next >= Steps.size(); }

	//! The SDL event a touch or key step stands for; false for the other kinds.
	static bool toEvent(const Step& step, SDL_Event& event);
	//! KELVARA_FIXED_STEP's value: a whole number of milliseconds from 1 to
	//! MaxFixedStep; false, logged, for anything else.
	static bool parseFixedStep(const char* text, unsigned& ms);
	//! KELVARA_SEED's value: a whole number below 2^31; false, logged, for anything else.
	static bool parseSeed(const char* text, unsigned& seed);

private:
	bool readLine(const char* text, size_t size, unsigned line);
	void refuse(unsigned line, const char* why);

	std::vector<Step> Steps;
	size_t Next = 0;
	unsigned Refused = 0;
};

#endif
