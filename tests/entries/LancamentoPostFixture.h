#pragma once
// Helpers of the tests of the entry screen's checks and posting, over the
// company of LancamentoFixture: typing a whole entry field by field as a
// person does, reading what was stored, the key service's counter and the
// kept balances.

#include "tests/entries/LancamentoFixture.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include <ostream>

namespace zorv::test {

// Messages as one readable text, for comparisons whose failures show text.
inline std::string txt(const QStringList &linhas) { return linhas.join(QStringLiteral("\n----\n")).toStdString(); }
inline std::string txt(const QString &texto) { return texto.toStdString(); }

// What a person types into the entry screen, from the date on.
struct Digitacao {
    QString data = QStringLiteral("15/03/2024");
    int debito = 0;
    int participanteDebito = 0;
    int credito = 0;
    int participanteCredito = 0;
    QString valor = QStringLiteral("100,00");
    int historico = 1;
    QString complemento = QStringLiteral("Venda à vista");
    QString documento;

    static Digitacao de(int debito, int credito, const char *valor = "100,00")
    {
        Digitacao l;
        l.debito = debito;
        l.credito = credito;
        l.valor = QString::fromUtf8(valor);
        return l;
    }
};

class LancamentoPost : public LancamentoFixture {
protected:
    // The screen on a company, ready for a new entry.
    TfrLancamento *abreEmpresa(ScreenDriver &d, int empresa = kEmpresa)
    {
        TfrLancamento *s = abre(d);
        d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
        d.takeMessages();
        return s;
    }

    // Types an entry field by field, leaving each with Tab, as a person does
    // (the company first when the screen holds none; the date unless it is
    // frozen).
    void digita(ScreenDriver &d, const Digitacao &l, int empresa = kEmpresa)
    {
        auto *s = qobject_cast<TfrLancamento *>(d.screen());
        if (s && s->edCODEMP->text().trimmed().isEmpty()) {
            d.fill(QStringLiteral("edCODEMP"), QString::number(empresa));
            d.takeMessages();
        }
        if (!s || s->dtDATA->isEnabled())
            d.fill(QStringLiteral("dtDATA"), l.data);
        d.fill(QStringLiteral("edDebito"), l.debito > 0 ? QString::number(l.debito) : QString());
        if (l.participanteDebito > 0)
            d.fill(QStringLiteral("edCODTERCEIROD"), QString::number(l.participanteDebito));
        d.fill(QStringLiteral("edCredito"), l.credito > 0 ? QString::number(l.credito) : QString());
        if (l.participanteCredito > 0)
            d.fill(QStringLiteral("edCODTERCEIROC"), QString::number(l.participanteCredito));
        d.fill(QStringLiteral("edVALOR"), l.valor);
        d.fill(QStringLiteral("edCODTPHI"), l.historico > 0 ? QString::number(l.historico) : QString());
        d.type(QStringLiteral("edCOMPL"), l.complemento);
        if (!l.documento.isEmpty())
            d.fill(QStringLiteral("edDCTO"), l.documento);
    }

    qint64 contagem(const QString &tabela, const QString &where = QString(), const QVariantList &params = {})
    {
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT COUNT(*) FROM ") + tabela +
                               (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                           params)
            .toLongLong();
    }
    qint64 lancamentos(int empresa = kEmpresa)
    {
        return contagem(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = ?"), {empresa});
    }
    // The newest entry of the company (0 when none).
    qint64 ultimaChave(int empresa = kEmpresa)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"),
                           {empresa})
            .toLongLong();
    }
    qint64 ultimaChaveReservada(int empresa = kEmpresa)
    {
        return KeyService::last(conn(), empresa, TContabilizacaoMGR::TipoChave());
    }
    Currency valorDe(qint64 chave, int empresa = kEmpresa)
    {
        return Currency::fromRaw(campo(chave, QStringLiteral("BDVALOR"), empresa).toLongLong());
    }
    QString texto(qint64 chave, const char *coluna, int empresa = kEmpresa)
    {
        return campo(chave, QString::fromLatin1(coluna), empresa).toString();
    }
    void esperaSaldosCorretos(int empresa = kEmpresa)
    {
        QStringList diferencas;
        for (const DiferencaSaldo &d : TSaldosContabeis::Verificar(conn(), empresa))
            diferencas << d.texto();
        EXPECT_TRUE(diferencas.isEmpty()) << diferencas.join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace zorv::test
