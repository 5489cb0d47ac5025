#pragma once
// Module-wide values of the host: who is logged in, the current company and
// reference month, where the application lives. The host fills them; every
// subsystem reads them.

#include <QDate>
#include <QString>

#include <initializer_list>

namespace zorv {

// The maker's systems a host may have installed beside the accounting one.
enum class TTypeSistema : int {
    Financeiro = 1,
    Folha = 2,      // payroll
    Fiscal = 3,     // tax books
    Zorvanta = 4,   // accounting (always present where this module runs)
    Lalur = 7,
    Incorporadora = 8, // real-estate developer
};

// The set of systems present (WP_SISTEMAS).
class TSistemas {
public:
    TSistemas() = default;
    TSistemas(std::initializer_list<TTypeSistema> sistemas);
    bool Contem(TTypeSistema s) const { return (m_bits >> static_cast<int>(s)) & 1u; }
    void Inclui(TTypeSistema s) { m_bits |= quint64(1) << static_cast<int>(s); }
    void Remove(TTypeSistema s) { m_bits &= ~(quint64(1) << static_cast<int>(s)); }
    bool operator==(const TSistemas &o) const = default;
    // "2,3,4": the members' numbers in ascending order.
    QString Texto() const;
    // Reads Texto()'s form; blanks around numbers are allowed. A number that
    // is not a member is refused (EZorvanta), so a typo in the host's
    // settings does not silently hide a system.
    static TSistemas DeTexto(const QString &texto);

private:
    quint64 m_bits = 0;
};

struct HostGlobals {
    int WP_CODIGOUSUARIO = 0;
    QString WP_NOMEUSUARIO;
    QString WP_NOMECOMPLETOUSUARIO; // the logged user's full name (the login name when none is registered)
    int WP_PERSONALIZACAO_CODIGO = 0; // this installation's customisation code (0: none)
    int WP_EMPRESA = 0;          // current company code (0: none chosen)
    QString WP_NOMEEMPRESA;
    int WP_REFERENCIA = 0;       // current reference month, yyyymm
    TSistemas WP_SISTEMAS{TTypeSistema::Zorvanta}; // the systems the host has
    QString applicationFolder;   // folder of the host executable
    QString databaseUrl;         // what the host opened (file path or postgresql URL)
};

HostGlobals &hostGlobals();

// The month (yyyymm) of a day; without one, of the computer's date.
int GetRefMicro(const QDate &dia);
int GetRefMicro();

} // namespace zorv
