#include "tests/community/support/VidoTestFiles.h"

#include "tools/writers/ArchiveWriter.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kvtest
{

void VidoFilesTest::SetUp()
{
	char cwd[4096];
	OldDir = getcwd(cwd, sizeof(cwd)) ? cwd : ".";
	Dir = makeTempDir();
	ASSERT_EQ(0, chdir(Dir.c_str()));
}

void VidoFilesTest::TearDown()
{
	EXPECT_EQ(0, chdir(OldDir.c_str()));
	removeTree(Dir);
}

std::string VidoFilesTest::write(const std::string& name, const std::string& bytes)
{
	writeFileBytes(Dir + "/" + name, bytes);
	return name;
}

ScopedWorkDir::ScopedWorkDir()
{
	char cwd[4096];
	OldDir = getcwd(cwd, sizeof(cwd)) ? cwd : ".";
	Dir = makeTempDir();
	EXPECT_EQ(0, chdir(Dir.c_str()));
}

ScopedWorkDir::~ScopedWorkDir()
{
	EXPECT_EQ(0, chdir(OldDir.c_str()));
	removeTree(Dir);
}

std::string ScopedWorkDir::write(const std::string& name, const std::string& bytes)
{
	for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
		mkdir((Dir + "/" + name.substr(0, slash)).c_str(), 0755);
	writeFileBytes(Dir + "/" + name, bytes);
	return name;
}

} // namespace kvtest
