#include "community/CVido.h"

#include "tests/community/support/VidoTestFiles.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace
{

class SavedFiles : public kvtest::VidoFilesTest
{
protected:
	void SetUp() override
	{
		VidoFilesTest::SetUp();
		mkdir("Vido_Data", 0755);
	}

	static std::string read(const char* name) { return kvtest::readFileBytes(std::string("Vido_Data/") + name); }

	static std::string profile(char remember, const std::string& name, const std::string& password)
	{
		std::string s("_Vido_Profile_Head_V_0.0.0.1", 29);
		s += remember;
		s += name + std::string(16 - name.size(), '\0');
		s += password + std::string(16 - password.size(), '\0');
		return s;
	}

	static std::string trophies(int account, std::initializer_list<int> set)
	{
		std::string s = "_Trophy_Header_";
		for (int i = 0; i < 4; ++i)
			s += static_cast<char>(static_cast<unsigned>(account) >> (8 * i));
		s += std::string(1005, '\0');
		for (int i : set)
			s[19 + i] = 1;
		return s;
	}
};

} // namespace

TEST_F(SavedFiles, ProfileIsWrittenAndReadByteForByte)
{
	ASSERT_TRUE(CVido::SaveUserInfo(true, "alice", "secret", 0x01020304));
	EXPECT_EQ(read("profile.sav"), profile(1, "alice", "secret") + std::string("\x04\x03\x02\x01", 4));
	char name[16] = "x", password[16] = "x";
	int stamp = 0;
	ASSERT_TRUE(CVido::ReadUserInfo(name, 16, password, 16, &stamp));
	EXPECT_STREQ(name, "alice");
	EXPECT_STREQ(password, "secret");
	EXPECT_EQ(stamp, 0x01020304);

	// not remembered: no password, and no time stamp when it is 0
	ASSERT_TRUE(CVido::SaveUserInfo(false, "bob", "secret", 0));
	EXPECT_EQ(read("profile.sav"), profile(0, "bob", ""));
	std::strcpy(password, "stale");
	stamp = 9;
	ASSERT_TRUE(CVido::ReadUserInfo(name, 16, password, 16, &stamp));
	EXPECT_STREQ(password, "");
	EXPECT_EQ(stamp, 0);

	// 15 characters fill the field up to its zero byte; longer ones are cut there
	ASSERT_TRUE(CVido::SaveUserInfo(true, "abcdefghijklmno", "0123456789abcdefXYZ", 7));
	EXPECT_EQ(read("profile.sav").substr(0, 62), profile(1, "abcdefghijklmno", "0123456789abcde"));
	ASSERT_TRUE(CVido::ReadUserInfo(name, 16, password, 16, nullptr));
	EXPECT_STREQ(name, "abcdefghijklmno");
	EXPECT_STREQ(password, "0123456789abcde");
	char small[4];
	ASSERT_TRUE(CVido::ReadUserInfo(small, 4, password, 16, nullptr));
	EXPECT_STREQ(small, "abc");
}

TEST_F(SavedFiles, ProfilesThatAreMissingOrForeignReadAsAbsent)
{
	char name[16], password[16];
	EXPECT_FALSE(CVido::ReadUserInfo(name, 16, password, 16, nullptr)) << "missing";
	write("Vido_Data/profile.sav", profile(1, "eve", "pw").substr(0, 29));
	EXPECT_FALSE(CVido::ReadUserInfo(name, 16, password, 16, nullptr)) << "nothing after the header";
	std::string wrong = profile(1, "eve", "pw");
	wrong[3] = 'X';
	write("Vido_Data/profile.sav", wrong);
	EXPECT_FALSE(CVido::ReadUserInfo(name, 16, password, 16, nullptr)) << "another header";
	write("Vido_Data/profile.sav", profile(1, "eve", "pw").substr(0, 33));
	ASSERT_TRUE(CVido::ReadUserInfo(name, 16, password, 16, nullptr)) << "cut inside the name";
	EXPECT_STREQ(name, "eve");
	EXPECT_FALSE(CVido::ReadUserInfo(nullptr, 16, password, 16, nullptr));
	EXPECT_FALSE(CVido::ReadUserInfo(name, 0, password, 16, nullptr));
}

TEST_F(SavedFiles, TrophyFileGoesFromUnboundToBound)
{
	EXPECT_EQ(CVido::ReadTrophyAccount(), -1);
	EXPECT_EQ(CVido::LoadTrophyData(-1), nullptr);

	testing::internal::CaptureStdout();
	ASSERT_TRUE(CVido::NotifyTrophy(3));
	const std::string said = testing::internal::GetCapturedStdout();
	EXPECT_NE(said.find("[NotifyTrophy] No trophy profile, Create a new profile!\n"), std::string::npos);
	EXPECT_NE(said.find("[NotifyTrophy] Header check failed! Clear ALL RECORD!\n"), std::string::npos);
	EXPECT_EQ(read("trophy.sav"), trophies(-1, {3}));
	ASSERT_TRUE(CVido::NotifyTrophy(1004));
	EXPECT_FALSE(CVido::NotifyTrophy(1005));
	EXPECT_FALSE(CVido::NotifyTrophy(-1));
	EXPECT_EQ(read("trophy.sav"), trophies(-1, {3, 1004}));

	// the first binding keeps the flags unlocked before any login
	ASSERT_TRUE(CVido::BindTrophyAccount(42));
	EXPECT_EQ(read("trophy.sav"), trophies(42, {3, 1004}));
	EXPECT_EQ(CVido::ReadTrophyAccount(), 42);
	char* flags = CVido::LoadTrophyData(42);
	ASSERT_NE(flags, nullptr);
	EXPECT_EQ(std::string(flags, 1005), trophies(42, {3, 1004}).substr(19));
	delete[] flags;
	EXPECT_EQ(CVido::LoadTrophyData(41), nullptr) << "flags of another account";

	// binding a bound file to another account starts from cleared flags
	ASSERT_TRUE(CVido::BindTrophyAccount(43));
	EXPECT_EQ(read("trophy.sav"), trophies(43, {}));

	// a foreign header: reset by the next trophy, overwritten by a binding with its flags kept
	std::string foreign = trophies(43, {5});
	foreign[0] = 'x';
	write("Vido_Data/trophy.sav", foreign);
	EXPECT_EQ(CVido::LoadTrophyData(43), nullptr);
	ASSERT_TRUE(CVido::BindTrophyAccount(44));
	EXPECT_EQ(read("trophy.sav"), trophies(44, {5}));
	write("Vido_Data/trophy.sav", foreign);
	ASSERT_TRUE(CVido::NotifyTrophy(6));
	EXPECT_EQ(read("trophy.sav"), trophies(-1, {6}));
	write("Vido_Data/trophy.sav", "_Trophy_He");
	EXPECT_EQ(CVido::ReadTrophyAccount(), 0) << "too short to hold an account";
}

// A file that cannot be written reports failure and leaves the old one whole.
TEST_F(SavedFiles, FailedWritesReportFailureAndKeepTheOldFile)
{
	ASSERT_TRUE(CVido::NotifyTrophy(2));
	ASSERT_TRUE(CVido::SaveUserInfo(true, "alice", "pw", 5));
	const std::string trophy = read("trophy.sav"), saved = read("profile.sav");
	// the temporary names are taken by folders: nothing can be written
	mkdir("Vido_Data/trophy.sav.tmp", 0755);
	mkdir("Vido_Data/profile.sav.tmp", 0755);
	EXPECT_FALSE(CVido::NotifyTrophy(7));
	EXPECT_FALSE(CVido::BindTrophyAccount(9));
	EXPECT_FALSE(CVido::SaveUserInfo(false, "bob", "", 0));
	EXPECT_EQ(read("trophy.sav"), trophy);
	EXPECT_EQ(read("profile.sav"), saved);
	// without the folder nothing is written at all
	rmdir("Vido_Data/trophy.sav.tmp");
	rmdir("Vido_Data/profile.sav.tmp");
	ASSERT_EQ(std::remove("Vido_Data/trophy.sav"), 0);
	ASSERT_EQ(std::remove("Vido_Data/profile.sav"), 0);
	ASSERT_EQ(rmdir("Vido_Data"), 0);
	EXPECT_FALSE(CVido::NotifyTrophy(1));
	EXPECT_FALSE(CVido::SaveUserInfo(true, "a", "b", 0));
}
