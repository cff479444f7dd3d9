#include <chrono>
#include <thread>

namespace QLT_NS
{

template <class Step, class Done>
bool pollUntil(Step step, Done done, int timeoutMs)
{
	const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	while (!done())
	{
		if (std::chrono::steady_clock::now() > end)
			return false;
		step();
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	return true;
}

} // namespace QLT_NS
