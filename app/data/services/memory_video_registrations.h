#pragma once

class ServiceLocator;

// The memory video's downloader and the saver a "memory_video_ready" push starts.
void registerMemoryVideoServices(ServiceLocator& locator);
