#pragma once

// Which form the gallery section shows; the server gallery switches it.
enum class AlbumsViewMode { timeline = 0, albums = 1 };
