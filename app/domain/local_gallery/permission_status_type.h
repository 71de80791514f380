#pragma once

// The answer to a media-access request.
enum class PermissionStatusType { granted, limited, denied, restricted, permanentlyDenied, unsupported };
