#ifndef ONLINE_LOBBY_C_LOBBY_PARAMETER_AND_QUERY_H_INCLUDED
#define ONLINE_LOBBY_C_LOBBY_PARAMETER_AND_QUERY_H_INCLUDED

// A small fixed table of typed lobby game parameters, or of query conditions on
// them, packed into the byte block of the create-lobby, set-game-parameter and
// lobby-list requests. How many parameters exist and their types come from the
// content configuration ("GAME_PARAM_COUNT", "GAME_PARAM_TYPE").

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

//! The lobby server's comparison operators; their values are the server's.
enum compareOptT
{
	COMPARE_EQUAL = 0
};

class CLobbyParameterAndQuery
{
public:
	static constexpr int kMaxParameters = 10;

	CLobbyParameterAndQuery();
	virtual ~CLobbyParameterAndQuery();

	virtual void SetParameterValue(int index, char* text);
	virtual void AddQueryCondition(int index, compareOptT op, char* text);
	//! The packed block (the caller releases it with delete[]), or null with
	//! length 0 when no entry is set.
	virtual char* PackParameter(int& length);

	int GetParameterCount() const { return m_count; }
	int GetParameterType(int index) const;

	CLobbyParameterAndQuery(const CLobbyParameterAndQuery&) = delete;
	CLobbyParameterAndQuery& operator=(const CLobbyParameterAndQuery&) = delete;

private:
	void setEntry(int index, unsigned char second, const char* text);

	int m_count;
	unsigned char m_types[kMaxParameters];
	unsigned char** m_entries;
	int m_lengths[kMaxParameters];
};

QUILLON_NAMESPACE_END

#endif
