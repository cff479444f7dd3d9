#ifndef KV_TESTS_COMMUNITY_VIDOTESTFILES_H_INCLUDED
#define KV_TESTS_COMMUNITY_VIDOTESTFILES_H_INCLUDED

// A fresh temporary folder that is the working directory for the test (the
// community UI opens names relative to it), removed afterwards.

#include <gtest/gtest.h>

#include <string>

namespace kvtest
{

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
