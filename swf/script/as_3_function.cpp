#include "swf/script/as_3_function.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/script/as_environment.h"
#include "swf/script/script_limits.h"

namespace vqswf
{

namespace
{
const uint8_t METHOD_HAS_OPTIONAL = 0x08;
const uint8_t METHOD_HAS_PARAM_NAMES = 0x80;

as_value pop(array<as_value>& stack)
{
	if (stack.size() == 0)
		return as_value();
	as_value v = stack.back();
	stack.pop_back();
	return v;
}

// The name a multiname operand gives; false for an index outside a pool.
bool name_of(const abc_def* abc, int index, vq_stringi* name)
{
	const multiname* mn = abc->get_multiname(index);
	if (!mn || mn->m_name < 0 || mn->m_name >= abc->m_string.size())
		return false;
	*name = abc->m_string[mn->m_name].c_str();
	return true;
}
} // namespace

as_3_function::as_3_function(abc_def* abc, int method, player* owner)
    : as_function(owner), m_abc(abc), m_method(method)
{
	m_instance = this;
	builtin_member("prototype", as_value(new (swf::SMH_DEFAULT) as_object(owner)));
}

as_3_function::~as_3_function()
{
	m_trait.resize(0);
	m_exception.resize(0);
}

void as_3_function::read(stream* in)
{
	const int params = abc_def::read_count(in);
	m_return_type = static_cast<int>(in->read_vu32());
	for (int i = 0; i < params && !in->at_end(); ++i)
	{
		const int type = static_cast<int>(in->read_vu32());
		if (!in->at_end())
			m_param_type.push_back(type);
	}
	m_name = static_cast<int>(in->read_vu32());
	m_flags = in->read_u8();
	if (m_flags & METHOD_HAS_OPTIONAL)
	{
		const int options = abc_def::read_count(in);
		for (int i = 0; i < options && !in->at_end(); ++i)
		{
			option_detail option;
			option.m_value = static_cast<int>(in->read_vu32());
			option.m_kind = in->read_u8();
			if (!in->at_end())
				m_options.push_back(option);
		}
	}
	if (m_flags & METHOD_HAS_PARAM_NAMES)
		for (int i = 0; i < m_param_type.size() && !in->at_end(); ++i)
			in->read_vu32();
}

void as_3_function::read_body(stream* in)
{
	m_max_stack = static_cast<int>(in->read_vu32());
	m_local_count = static_cast<int>(in->read_vu32());
	m_init_scope_depth = static_cast<int>(in->read_vu32());
	m_max_scope_depth = static_cast<int>(in->read_vu32());
	const uint32_t length = in->read_vu32();
	if (in->at_end())
		return;
	// the code is what the file holds of it: a length past the file's end
	// reads to the end and ends the file there
	const int left = in->bytes_left_in_data();
	const int n = length > static_cast<uint32_t>(left) ? left : static_cast<int>(length);
	in->align();
	if (n > 0 && m_code.resize(n))
	{
		const int got = in->get_file()->read_bytes(m_code.data(), n);
		if (got < n)
			m_code.resize(got > 0 ? got : 0);
	}
	if (length > static_cast<uint32_t>(n))
	{
		in->read_u8(); // at the end: marks the file cut
		return;
	}

	abc_def* abc = m_abc.get_ptr();
	const int exceptions = abc_def::read_count(in);
	for (int i = 0; i < exceptions && !in->at_end(); ++i)
	{
		smart_ptr<except_info> e = new (swf::SMH_DEFAULT) except_info();
		e->read(in, abc);
		if (!in->at_end())
			m_exception.push_back(e);
	}
	abc_def::read_traits(in, abc, &m_trait);
}

void as_3_function::operator()(const fn_call& fn)
{
	if (!m_abc.get_ptr())
		return;
	as_environment* env = fn.env;
	if (fn.this_ptr)
		if (as_environment* own = fn.this_ptr->get_environment())
			env = own;
	as_object* this_object = fn.this_ptr;
	if (!this_object)
		this_object = env ? env->get_target() : nullptr;
	else if (as_object* instance = this_object->get_instance())
		this_object = instance;

	// Only registers 0 to 3 are ever read: the local count from the file
	// does not size them.
	int count = m_local_count < 0 ? 0 : m_local_count;
	if (count > 3)
		count = 3;
	array<as_value> lregister;
	lregister.resize(count + 1);
	lregister[0] = as_value(this_object);

	array<as_value> stack;
	array<as_value> scope;
	as_object* global = get_global();
	scope.push_back(as_value(global));
	// without the built-in package objects the entry stays undefined
	as_value events;
	as_value flash;
	if (global && global->get_member("flash", &flash) && flash.to_object())
		flash.to_object()->get_member("Events", &events);
	scope.push_back(events);

	as_value ignored;
	execute(lregister, stack, scope, fn.result ? fn.result : &ignored);
}

void as_3_function::execute(array<as_value>& lregister, array<as_value>& stack, array<as_value>& scope,
                            as_value* result)
{
	smart_ptr<abc_def> abc = m_abc.get_ptr();
	if (!abc)
		return;
	// the code and the file stay while the run calls out
	smart_ptr<as_3_function> hold(this);
	const uint8_t* code = static_cast<const uint8_t*>(m_code.data());
	const int size = m_code.size();

	player* owner = get_player();
	// one budget with the runs of the other machine that this one calls
	// into, or that called it
	script_run run(owner);

	int pc = 0;
	while (pc < size)
	{
		if (!script_run::step())
			return;
		const int opcode = code[pc++];
		// the one operand most instructions take; an operand past the code
		// ends the run like an unknown instruction
		int operand = 0;
		switch (opcode)
		{
		case 0x2C:
		case 0x2D:
		case 0x2F:
		case 0x49:
		case 0x4F:
		case 0x5D:
		case 0x5E:
		case 0x60:
		case 0x66:
		case 0x68:
		{
			const int n = read_vu30(operand, code + pc, code + size);
			if (n == 0)
			{
				log_msg("TODO opcode 0x%02X\n", opcode);
				return;
			}
			pc += n;
			break;
		}
		default:
			break;
		}

		switch (opcode)
		{
		case 0x24: // pushbyte
			if (pc >= size)
			{
				log_msg("TODO opcode 0x%02X\n", opcode);
				return;
			}
			stack.push_back(as_value(static_cast<int>(code[pc++])));
			break;
		case 0x2C: // pushstring
			stack.push_back(operand >= 0 && operand < abc->m_string.size() ? as_value(abc->m_string[operand])
			                                                                : as_value());
			break;
		case 0x2D: // pushint
			stack.push_back(operand >= 0 && operand < abc->m_integer.size() ? as_value(abc->m_integer[operand])
			                                                                 : as_value());
			break;
		case 0x2F: // pushdouble
			stack.push_back(operand >= 0 && operand < abc->m_double.size() ? as_value(abc->m_double[operand])
			                                                                : as_value());
			break;
		case 0x30: // pushscope
			scope.push_back(pop(stack));
			break;
		case 0x47: // returnvoid
			result->set_undefined();
			return;
		case 0x49: // constructsuper: the arguments and the receiver go; no base constructor runs
		{
			const int64_t n = static_cast<int64_t>(operand < 0 ? 0 : operand) + 1;
			stack.resize(n >= stack.size() ? 0 : stack.size() - static_cast<int>(n));
			break;
		}
		case 0x4F: // callpropvoid
		{
			const int name_index = operand;
			int nargs = 0;
			const int n = read_vu30(nargs, code + pc, code + size);
			if (n == 0)
			{
				log_msg("TODO opcode 0x%02X\n", opcode);
				return;
			}
			pc += n;
			// a count beyond the stack takes what is there
			if (nargs < 0)
				nargs = 0;
			if (nargs > stack.size())
				nargs = stack.size();
			as_environment env(owner);
			for (int i = 0; i < nargs; ++i)
				env.push(stack[stack.size() - 1 - i]);
			stack.resize(stack.size() - nargs);
			smart_ptr<as_object> object = pop(stack).to_object();
			vq_stringi name;
			as_value method;
			if (object && name_of(abc.get_ptr(), name_index, &name) && object->get_member(name, &method))
				call_method(method, &env, as_value(object.get_ptr()), nargs, nargs - 1);
			break;
		}
		case 0x5D: // findpropstrict
		case 0x5E: // findproperty
		{
			vq_stringi name;
			as_value found;
			found.set_null();
			if (name_of(abc.get_ptr(), operand, &name))
				for (int i = scope.size() - 1; i >= 0; --i)
				{
					as_value member;
					if (scope[i].get_member(name, &member))
					{
						found = as_value(scope[i].to_object());
						break;
					}
				}
			stack.push_back(found);
			break;
		}
		case 0x60: // getlex
		{
			vq_stringi name;
			as_value value;
			if (name_of(abc.get_ptr(), operand, &name))
				for (int i = scope.size() - 1; i >= 0; --i)
					if (scope[i].get_member(name, &value))
						break;
			stack.push_back(value);
			break;
		}
		case 0x66: // getproperty
		{
			as_value top = pop(stack);
			vq_stringi name;
			as_value value;
			as_object* object = top.to_object();
			if (!object || !name_of(abc.get_ptr(), operand, &name) || !object->get_member(name, &value))
				value.set_undefined();
			stack.push_back(value);
			break;
		}
		case 0x68: // initproperty
		{
			as_value value = pop(stack);
			as_value target = pop(stack);
			vq_stringi name;
			if (as_object* object = target.to_object())
				if (name_of(abc.get_ptr(), operand, &name))
					object->set_member(name, value);
			break;
		}
		case 0xD0: // getlocal_0 to getlocal_3
		case 0xD1:
		case 0xD2:
		case 0xD3:
		{
			const int r = opcode & 3;
			stack.push_back(r < lregister.size() ? lregister[r] : as_value());
			break;
		}
		default:
			log_msg("TODO opcode 0x%02X\n", opcode);
			return;
		}
	}
}

} // namespace vqswf
