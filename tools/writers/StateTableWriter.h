#ifndef KV_TOOLS_WRITERS_STATETABLEWRITER_H_INCLUDED
#define KV_TOOLS_WRITERS_STATETABLEWRITER_H_INCLUDED

// An object's state table written by its states' names: each transition leads to a state of the
// table by name, and the states whose places others count on (a header's constants) are pinned
// there. The state data it writes is StateDataWriter's; a transition to a state the table lacks,
// or a pinned state elsewhere, makes it write nothing and say which.

#include "tools/writers/GameDataWriter.h"

#include <string>
#include <vector>

namespace kvtest
{

class StateTableWriter
{
public:
	//! A transition: its condition's tokens, and the name of the state it leads to.
	struct Transition
	{
		std::vector<int32_t> condition;
		std::string to;
	};

	//! A table of that name, which its errors give. With namesInData false the states' names only
	//! label them here: the data holds them unnamed.
	explicit StateTableWriter(std::string table, bool namesInData = true);

	//! Adds an object's state of that type: its name, its record (ObjectStateRecord::build) and its
	//! transitions, in the order they are tried.
	StateTableWriter& state(int32_t type, const std::string& name, const ObjectStateRecord& record,
		std::vector<Transition> transitions);
	//! The state of that name must stand at index.
	StateTableWriter& pin(const std::string& name, int index);

	//! The states added so far.
	int count() const { return (int)States.size(); }
	//! The index of the state of that name, -1 when the table has none.
	int indexOf(const std::string& name) const;

	//! The table's state data into bytes; false, with error naming the table and the state, when a
	//! transition leads to a state the table lacks, two states share a name, or a pinned state
	//! stands elsewhere.
	bool build(std::string& bytes, std::string& error) const;
	//! As build, for files being made together: the bytes, or none with the reason in problem
	//! (which keeps the first reason it was given).
	std::string bytes(std::string& problem) const;

private:
	struct Entry
	{
		int32_t type;
		std::string name;
		std::string raw;
		std::vector<Transition> transitions;
	};
	std::string Table;
	bool NamesInData;
	std::vector<Entry> States;
	std::vector<std::pair<std::string, int>> Pins;
};

} // namespace kvtest

#endif
