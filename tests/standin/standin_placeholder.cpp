// The stand-in server grows here.
