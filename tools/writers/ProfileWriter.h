#ifndef KV_TOOLS_WRITERS_PROFILEWRITER_H_INCLUDED
#define KV_TOOLS_WRITERS_PROFILEWRITER_H_INCLUDED

// The online login profile "profile.sav" as the game keeps it: the 29-byte
// header, the remember-password flag, then the user name and the password in
// 16-byte fields.

#include <string>

namespace kvtest
{

inline std::string profileFile(bool remember, const std::string& name, const std::string& password)
{
	std::string s("_Vido_Profile_Head_V_0.0.0.1", 29);
	s += static_cast<char>(remember ? 1 : 0);
	std::string field = name;
	field.resize(16, '\0');
	s += field;
	field = password;
	field.resize(16, '\0');
	return s + field;
}

} // namespace kvtest

#endif
