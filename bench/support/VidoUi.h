// The community UI's root on a headless GL ES 1.1 context of the phone's
// portrait framebuffer, in a temporary folder holding the three packs of the
// writers, after its first frame (the Login screen on top).
#pragma once

#include "community/CVido.h"
#include "platform/gl/GLContext.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/VidoResourceWriter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace kvbench
{

struct VidoUi
{
	std::unique_ptr<platform::GLContext> context;
	std::string folder;
	char oldDir[1024] = {};
	std::unique_ptr<CVido> root;

	//! False without a GL ES context or a Login screen.
	bool open()
	{
		platform::GLContextConfig c;
		c.width = 320;
		c.height = 480;
		c.redBits = c.greenBits = c.blueBits = c.alphaBits = 8;
		context.reset(platform::GLContext::createHeadless(c));
		if (!context || !getcwd(oldDir, sizeof(oldDir)))
			return false;
		folder = kvtest::makeTempDir();
		for (const auto& pack : kvtest::vidoCommunityPacks())
			kvtest::writeFileBytes(folder + "/" + pack.first, pack.second);
		if (chdir(folder.c_str()) != 0)
			return false;
		root.reset(new CVido(nullptr, nullptr, nullptr, 0, nullptr, false));
		root->Update(); // start-up
		return root->GetCurStateId() == 4;
	}
	~VidoUi()
	{
		root.reset();
		if (oldDir[0] && chdir(oldDir) != 0)
			std::perror("chdir");
		if (!folder.empty())
			kvtest::removeTree(folder);
	}
};

} // namespace kvbench
