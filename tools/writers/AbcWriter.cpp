#include "tools/writers/AbcWriter.h"

#include <cstring>

namespace kvtest
{

namespace
{
void u8(std::string& out, unsigned v) { out += static_cast<char>(v & 0xFF); }

void u30(std::string& out, uint32_t v) { out += abcU30(v); }

// a pool's count: its entries and the implicit entry 0, or 0 when empty
void poolCount(std::string& out, size_t n) { u30(out, n ? static_cast<uint32_t>(n + 1) : 0); }

void traits(std::string& out, const std::vector<AbcTrait>& list)
{
	u30(out, static_cast<uint32_t>(list.size()));
	for (const AbcTrait& t : list)
	{
		u30(out, static_cast<uint32_t>(t.name));
		u8(out, static_cast<unsigned>((t.attr << 4) | (t.kind & 0x0F)));
		switch (t.kind)
		{
		case 0:
		case 6:
			u30(out, static_cast<uint32_t>(t.slot_id));
			u30(out, static_cast<uint32_t>(t.index));
			u30(out, static_cast<uint32_t>(t.vindex));
			if (t.vindex != 0)
				u8(out, static_cast<unsigned>(t.vkind));
			break;
		case 1:
		case 2:
		case 3:
		case 4:
		case 5:
			u30(out, static_cast<uint32_t>(t.slot_id));
			u30(out, static_cast<uint32_t>(t.index));
			break;
		default:
			break;
		}
		if (t.attr & 0x04)
		{
			u30(out, static_cast<uint32_t>(t.metadata.size()));
			for (int m : t.metadata)
				u30(out, static_cast<uint32_t>(m));
		}
	}
}
} // namespace

std::string abcU30(uint32_t v)
{
	std::string out;
	do
	{
		const uint32_t byte = v & 0x7F;
		v >>= 7;
		u8(out, v ? (byte | 0x80) : byte);
	} while (v);
	return out;
}

std::string abcOp(int opcode, std::initializer_list<uint32_t> operands)
{
	std::string out(1, static_cast<char>(opcode));
	for (uint32_t v : operands)
		out += abcU30(v);
	return out;
}

std::string abcPushByte(int value)
{
	std::string out(1, '\x24');
	out += static_cast<char>(value);
	return out;
}

int AbcFile::name(const std::string& s)
{
	strings.push_back(s);
	AbcMultiname mn;
	mn.name = static_cast<int>(strings.size());
	multinames.push_back(mn);
	return static_cast<int>(multinames.size());
}

int AbcFile::method(const std::string& code, int local_count)
{
	methods.push_back(AbcMethod());
	AbcBody body;
	body.method = static_cast<int>(methods.size() - 1);
	body.code = code;
	body.local_count = local_count;
	bodies.push_back(body);
	return body.method;
}

std::string AbcFile::bytes() const
{
	std::string out;
	u8(out, minor & 0xFF);
	u8(out, minor >> 8);
	u8(out, major & 0xFF);
	u8(out, major >> 8);

	poolCount(out, ints.size());
	for (uint32_t v : ints)
		u30(out, v);
	poolCount(out, uints.size());
	for (uint32_t v : uints)
		u30(out, v);
	poolCount(out, doubles.size());
	for (double d : doubles)
	{
		uint64_t bits;
		std::memcpy(&bits, &d, sizeof(bits));
		for (int i = 0; i < 8; ++i)
			u8(out, static_cast<unsigned>(bits >> (8 * i)));
	}
	poolCount(out, strings.size());
	for (const std::string& s : strings)
	{
		u30(out, static_cast<uint32_t>(s.size()));
		out += s;
	}
	poolCount(out, namespaces.size());
	for (const std::pair<int, int>& ns : namespaces)
	{
		u8(out, static_cast<unsigned>(ns.first));
		u30(out, static_cast<uint32_t>(ns.second));
	}
	poolCount(out, ns_sets.size());
	for (const std::vector<int>& set : ns_sets)
	{
		u30(out, static_cast<uint32_t>(set.size()));
		for (int ns : set)
			u30(out, static_cast<uint32_t>(ns));
	}
	poolCount(out, multinames.size());
	for (const AbcMultiname& mn : multinames)
	{
		u8(out, static_cast<unsigned>(mn.kind));
		switch (mn.kind)
		{
		case 0x07:
		case 0x0D:
			u30(out, static_cast<uint32_t>(mn.ns));
			u30(out, static_cast<uint32_t>(mn.name));
			break;
		case 0x0F:
		case 0x10:
			u30(out, static_cast<uint32_t>(mn.name));
			break;
		case 0x09:
		case 0x0E:
			u30(out, static_cast<uint32_t>(mn.name));
			u30(out, static_cast<uint32_t>(mn.ns_set));
			break;
		case 0x1B:
		case 0x1C:
			u30(out, static_cast<uint32_t>(mn.ns_set));
			break;
		default:
			break;
		}
	}

	u30(out, static_cast<uint32_t>(methods.size()));
	for (const AbcMethod& m : methods)
	{
		u30(out, static_cast<uint32_t>(m.param_types.size()));
		u30(out, static_cast<uint32_t>(m.return_type));
		for (int t : m.param_types)
			u30(out, static_cast<uint32_t>(t));
		u30(out, static_cast<uint32_t>(m.name));
		u8(out, static_cast<unsigned>(m.flags));
		if (m.flags & 0x08)
		{
			u30(out, static_cast<uint32_t>(m.options.size()));
			for (const std::pair<int, int>& o : m.options)
			{
				u30(out, static_cast<uint32_t>(o.first));
				u8(out, static_cast<unsigned>(o.second));
			}
		}
		if (m.flags & 0x80)
			for (int n : m.param_names)
				u30(out, static_cast<uint32_t>(n));
	}

	u30(out, static_cast<uint32_t>(metadata.size()));
	for (const AbcMetadata& m : metadata)
	{
		u30(out, static_cast<uint32_t>(m.name));
		u30(out, static_cast<uint32_t>(m.items.size()));
		for (const std::pair<int, int>& item : m.items)
			u30(out, static_cast<uint32_t>(item.first));
		for (const std::pair<int, int>& item : m.items)
			u30(out, static_cast<uint32_t>(item.second));
	}

	u30(out, static_cast<uint32_t>(instances.size()));
	for (const AbcInstance& in : instances)
	{
		u30(out, static_cast<uint32_t>(in.name));
		u30(out, static_cast<uint32_t>(in.super_name));
		u8(out, static_cast<unsigned>(in.flags));
		if (in.flags & 0x08)
			u30(out, static_cast<uint32_t>(in.protected_ns));
		u30(out, static_cast<uint32_t>(in.interfaces.size()));
		for (int i : in.interfaces)
			u30(out, static_cast<uint32_t>(i));
		u30(out, static_cast<uint32_t>(in.iinit));
		traits(out, in.traits);
	}
	for (size_t i = 0; i < instances.size(); ++i)
	{
		const AbcClass c = i < classes.size() ? classes[i] : AbcClass();
		u30(out, static_cast<uint32_t>(c.init));
		traits(out, c.traits);
	}
	u30(out, static_cast<uint32_t>(scripts.size()));
	for (const AbcClass& s : scripts)
	{
		u30(out, static_cast<uint32_t>(s.init));
		traits(out, s.traits);
	}

	u30(out, static_cast<uint32_t>(bodies.size()));
	for (const AbcBody& b : bodies)
	{
		u30(out, static_cast<uint32_t>(b.method));
		u30(out, static_cast<uint32_t>(b.max_stack));
		u30(out, static_cast<uint32_t>(b.local_count));
		u30(out, static_cast<uint32_t>(b.init_scope_depth));
		u30(out, static_cast<uint32_t>(b.max_scope_depth));
		u30(out, static_cast<uint32_t>(b.code_length_override >= 0 ? b.code_length_override : b.code.size()));
		out += b.code;
		u30(out, static_cast<uint32_t>(b.exceptions.size()));
		for (const AbcException& e : b.exceptions)
		{
			u30(out, static_cast<uint32_t>(e.from));
			u30(out, static_cast<uint32_t>(e.to));
			u30(out, static_cast<uint32_t>(e.target));
			u30(out, static_cast<uint32_t>(e.exc_type));
			u30(out, static_cast<uint32_t>(e.var_name));
		}
		traits(out, b.traits);
	}
	return out;
}

} // namespace kvtest
