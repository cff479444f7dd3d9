#pragma once

// The content pack put in a folder of its own, made the game's working folder with its file
// system started, for tests that read the pack as the game reads it.

#include "game/app/Application.h"
#include "game/io/FileManager.h"
#include "game/io/FileSystemRiruPre.h"
#include "tests/e2e/BuiltPack.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

//! Puts the content pack in a new folder, dir, and makes it the working folder
//! and the program's own (the one it was started from is kept in oldDir).
inline void enterNewPackFolder(std::string& dir, char (&oldDir)[1024])
{
	ASSERT_NE(getcwd(oldDir, sizeof(oldDir)), nullptr);
	dir = kvtest::makeTempDir();
	std::string error;
	ASSERT_TRUE(kvtest::putContentPack(dir, &error)) << error;
	ASSERT_EQ(chdir(dir.c_str()), 0);
	std::snprintf(recieved_string, sizeof(recieved_string), "%s/", dir.c_str());
}

class PackFolder : public ::testing::Test
{
protected:
	class Shell : public Application
	{
	public:
		GameState* GetCurrentState() override { return nullptr; }
	};

	void SetUp() override
	{
		enterNewPackFolder(Dir, OldDir);
		if (HasFatalFailure())
			return;
		App = new Shell();
		App->InitRiruPre(nullptr, 0, 0, 320, 480);
		FileManager::Init();
	}

	void TearDown() override
	{
		FileManager::Destroy();
		delete App;
		App = nullptr;
		EXPECT_EQ(chdir(OldDir), 0);
		kvtest::removeTree(Dir);
	}

	std::string Dir;
	char OldDir[1024];
	Shell* App = nullptr;
};
