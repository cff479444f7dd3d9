// Bytes as both saved files of the community UI ("Vido_Data/profile.sav" and
// "Vido_Data/trophy.sav" in a folder of this process), through the six
// operations: what is read back is terminated and bounded, and what is saved
// reads back as saved.
#include "community/CVido.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
//! The folder of this process, made once; the files are opened relative to it.
const std::string& folder()
{
	static const std::string dir = [] {
		const std::string d = "/tmp/kv_fuzz_vido_saved_" + std::to_string(getpid());
		mkdir(d.c_str(), 0755);
		mkdir((d + "/Vido_Data").c_str(), 0755);
		// the folder goes with the process
		std::atexit([] {
			const std::string base = "/tmp/kv_fuzz_vido_saved_" + std::to_string(getpid());
			for (const char* name : {"/Vido_Data/profile.sav", "/Vido_Data/trophy.sav", "/Vido_Data/profile.sav.tmp",
					 "/Vido_Data/trophy.sav.tmp"})
				std::remove((base + name).c_str());
			rmdir((base + "/Vido_Data").c_str());
			rmdir(base.c_str());
		});
		return d;
	}();
	return dir;
}

//! Enters the folder for one input and goes back after it, so that a runner's
//! relative paths keep their meaning.
struct InFolder
{
	char old[4096];
	bool ok;
	InFolder() : ok(getcwd(old, sizeof(old)) != nullptr && chdir(folder().c_str()) == 0) {}
	~InFolder()
	{
		if (ok && chdir(old) != 0)
			__builtin_trap();
	}
};

void put(const char* path, const uint8_t* data, size_t size)
{
	FILE* f = std::fopen(path, "wb");
	if (!f)
		return;
	std::fwrite(data, 1, size, f);
	std::fclose(f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	InFolder here;
	if (!here.ok)
		return 0;
	put("Vido_Data/profile.sav", data, size);
	put("Vido_Data/trophy.sav", data, size);

	char name[8], password[16];
	int stamp = 0;
	if (CVido::ReadUserInfo(name, sizeof(name), password, sizeof(password), &stamp) &&
		(std::strlen(name) >= sizeof(name) || std::strlen(password) >= sizeof(password)))
		__builtin_trap();
	const int account = CVido::ReadTrophyAccount();
	delete[] CVido::LoadTrophyData(account);

	const int index = size > 0 ? (data[0] | (size > 1 ? data[1] << 8 : 0)) % 1100 - 40 : 0;
	const bool notified = CVido::NotifyTrophy(index);
	if (notified != (index >= 0 && index < CVido::kTrophyFlags))
		__builtin_trap();
	if (notified)
	{
		char* flags = CVido::LoadTrophyData(CVido::ReadTrophyAccount());
		if (!flags || flags[index] != 1)
			__builtin_trap();
		delete[] flags;
	}
	CVido::BindTrophyAccount(account ^ 1);
	char* flags = CVido::LoadTrophyData(account ^ 1);
	if (!flags)
		__builtin_trap();
	delete[] flags;

	// a name and password from the bytes, saved and read back cut to 15 characters
	std::string text(reinterpret_cast<const char*>(data), size);
	text = text.substr(0, text.find('\0'));
	const std::string user = text.substr(0, 20), secret = text.size() > 20 ? text.substr(20, 20) : "pw";
	if (!CVido::SaveUserInfo(size & 1, user.c_str(), secret.c_str(), static_cast<int>(size) - 3))
		__builtin_trap();
	char n[16], p[16];
	if (!CVido::ReadUserInfo(n, 16, p, 16, &stamp) || user.compare(0, 15, n) != 0 ||
		((size & 1) && secret.compare(0, 15, p) != 0) || (!(size & 1) && p[0] != '\0'))
		__builtin_trap();
	return 0;
}
