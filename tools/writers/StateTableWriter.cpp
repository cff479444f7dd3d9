#include "tools/writers/StateTableWriter.h"

#include <utility>

namespace kvtest
{

StateTableWriter::StateTableWriter(std::string table, bool namesInData)
	: Table(std::move(table)), NamesInData(namesInData)
{
}

StateTableWriter& StateTableWriter::state(int32_t type, const std::string& name, const ObjectStateRecord& record,
	std::vector<Transition> transitions)
{
	States.push_back({type, name, ObjectStateRecord::build(record, type), std::move(transitions)});
	return *this;
}

StateTableWriter& StateTableWriter::pin(const std::string& name, int index)
{
	Pins.emplace_back(name, index);
	return *this;
}

int StateTableWriter::indexOf(const std::string& name) const
{
	for (size_t i = 0; i < States.size(); ++i)
		if (States[i].name == name)
			return (int)i;
	return -1;
}

bool StateTableWriter::build(std::string& bytes, std::string& error) const
{
	const std::string table = "the state table \"" + Table + "\"";
	// a transition to a missing state would lead nowhere, and its object stay stuck without a word
	for (size_t i = 0; i < States.size(); ++i)
	{
		if (indexOf(States[i].name) != (int)i)
		{
			error = table + " has two states named \"" + States[i].name + "\"";
			return false;
		}
		for (const Transition& t : States[i].transitions)
			if (indexOf(t.to) < 0)
			{
				error = table + ": its state \"" + States[i].name + "\" leads to \"" + t.to + "\", which it lacks";
				return false;
			}
	}
	for (const auto& p : Pins)
		if (indexOf(p.first) != p.second)
		{
			error = table + ": its state \"" + p.first + "\" should stand at " + std::to_string(p.second) +
				(indexOf(p.first) < 0 ? ", but it lacks it" : ", not at " + std::to_string(indexOf(p.first)));
			return false;
		}
	StateDataWriter w;
	for (const Entry& e : States)
	{
		StateDataWriter::State s;
		s.type = e.type;
		if (NamesInData)
			s.name = e.name;
		for (const Transition& t : e.transitions)
		{
			s.transitions.push_back(t.condition);
			s.transitions.back().push_back(indexOf(t.to));
		}
		s.raw = e.raw;
		w.state(s);
	}
	bytes = w.build();
	return true;
}

std::string StateTableWriter::bytes(std::string& problem) const
{
	std::string out, error;
	if (!build(out, error) && problem.empty())
		problem = error;
	return out;
}

} // namespace kvtest
