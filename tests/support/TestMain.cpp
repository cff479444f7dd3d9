#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>

int main(int argc, char** argv)
{
	// Tests never open a real window unless they ask for one.
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	::testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
