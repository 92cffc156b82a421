# Sanitizer build option (AddressSanitizer + UndefinedBehaviorSanitizer).
