#include "community/screens/VidoStateTrophy.h"

#include "community/graphics/CGLImage.h"
#include "online/port/QuillonPort.h"

#include <cstdio>
#include <new>
#include <string>

TrophyInfo::~TrophyInfo()
{
	delete icon;
	delete[] name;
	delete[] description;
	delete[] extra;
}

TrophyInfo* VidoStateTrophy::processTrophyList(char* data, int length, int& count)
{
	count = 0;
	if (!data || length <= 0)
		return nullptr;
	// the reply is read within its length, terminated or not
	const std::string reply(data, static_cast<size_t>(length));
	int records = 1;
	for (char c : reply)
		if (c == '|')
			++records;
	TrophyInfo* list = new (std::nothrow) TrophyInfo[static_cast<size_t>(records)];
	if (!list)
		return nullptr;
	size_t start = 0;
	for (int i = 0; i < records; ++i)
	{
		size_t end = reply.find('|', start);
		if (end == std::string::npos)
			end = reply.size();
		const std::string record = reply.substr(start, end - start);
		std::string fields[5];
		size_t from = 0;
		for (int f = 0; f < 5 && from <= record.size(); ++f)
		{
			size_t to = record.find('^', from);
			if (to == std::string::npos)
				to = record.size();
			fields[f] = record.substr(from, to - from);
			from = to + 1;
		}
		list[i].id = vido::QL_API_ATOI(fields[0].c_str());
		list[i].name = vido::QL_API_STRNEW(fields[1].c_str());
		list[i].description = vido::QL_API_STRNEW(fields[2].c_str());
		list[i].points = vido::QL_API_ATOI(fields[3].c_str());
		list[i].extra = vido::QL_API_STRNEW(fields[4].c_str());
		start = end + 1;
	}
	count = records;
	return list;
}
