// The input as a test-run input script: every kept step must be one the
// program can play (times in order, points inside the window, real key
// numbers), and no line may be both kept and refused.
#include "game/app/InputScript.h"
#include "game/memory/Logger.h"

#include <SDL/SDL.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	logger::register_log_callback(nullptr);
	InputScript script;
	script.read(data, size);
	unsigned lastMs = 0, lastLine = 0;
	for (const InputScript::Step& s : script.steps())
	{
		if (s.ms < lastMs || s.ms > InputScript::MaxTime || s.line <= lastLine || s.line > InputScript::MaxLines)
			std::abort();
		lastMs = s.ms;
		lastLine = s.line;
		SDL_Event event;
		const bool isEvent = InputScript::toEvent(s, event);
		switch (s.kind)
		{
		case InputScript::Down:
		case InputScript::Up:
		case InputScript::Move:
			if (!isEvent || s.a < 0 || s.a >= InputScript::WindowWidth || s.b < 0 || s.b >= InputScript::WindowHeight)
				std::abort();
			break;
		case InputScript::Key:
		case InputScript::KeyUp:
			if (!isEvent || s.a <= 0 || s.a >= SDLK_LAST || (int)event.key.keysym.sym != s.a)
				std::abort();
			break;
		case InputScript::Shot:
			if (isEvent || s.file.empty() || s.file.size() > InputScript::MaxLineBytes)
				std::abort();
			break;
		case InputScript::Quit:
			if (isEvent)
				std::abort();
			break;
		}
	}
	if (script.steps().size() + script.refused() > InputScript::MaxLines + 1)
		std::abort();
	while (script.next(InputScript::MaxTime))
		;
	if (!script.finished())
		std::abort();
	return 0;
}
