#ifndef KV_TESTS_COMMUNITY_VIDOTESTFILES_H_INCLUDED
#define KV_TESTS_COMMUNITY_VIDOTESTFILES_H_INCLUDED

// A fresh temporary folder that is the working directory for the test (the
// community UI opens names relative to it), removed afterwards.

#include <gtest/gtest.h>

#include <string>

namespace kvtest
{

//! The same folder for fixtures of another base (the GL ones): made and entered
//! by the constructor, left and removed by the destructor.
class ScopedWorkDir
{
public:
	ScopedWorkDir();
	~ScopedWorkDir();
	//! Writes bytes to a file of the folder (a path with folders makes them); returns its name.
	std::string write(const std::string& name, const std::string& bytes);
	const std::string& dir() const { return Dir; }

private:
	std::string Dir;
	std::string OldDir;
};

class VidoFilesTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	//! Writes bytes to a file of the folder; returns its name.
	std::string write(const std::string& name, const std::string& bytes);

	std::string Dir;
	std::string OldDir;
};

} // namespace kvtest

#endif
