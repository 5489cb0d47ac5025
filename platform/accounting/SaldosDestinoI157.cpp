/*
 * Runs three trial balances for one group of companies and then answers, row by row, how a mapped
 * balance compares with the balance the books hold. Calcula fills and indexes the three data sets
 * owned by this object and then raises m_calculado. Avalia picks one of the sets, positions it by
 * key and turns the signed balance into amount, side and difference. Calcula has to finish before
 * Avalia can find a row.
 */
#include "platform/accounting/SaldosDestinoI157.h"

#include "platform/accounting/BalanceteParametros.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"

namespace zorv {

TSaldosDestinoI157::TSaldosDestinoI157(QObject *owner)
    : QObject(owner)
    , FDAOSaldoDestino(new TContasPlanosMGR(this, QString(), QString()))
    , FDAOPaticipante(new TContasPlanosMGR(this, QString(), QString()))
    , FDAOPartSemIgnZrmt(new TContasPlanosMGR(this, QString(), QString()))
{
}

void TSaldosDestinoI157::Calcula(const QString &empresas, const QDate &dataInicial, const QDate &dataFinal, int plano,
                                 int contabilizacao)
{
    // Lowered first and raised only after the last run, so an exception in getBalancete leaves
    // Avalia answering "not found" instead of mixing new sets with old ones.
    m_calculado = false;
    BalanceteParametros p;
    p.empresas = empresas;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    p.niveis = QStringLiteral("9999");
    p.consolidaFiliais = true; // the companies (a head office and its branches) as one book
    p.contabilizacao = contabilizacao;
    p.plano = plano;
    const QList<int> lista = TEmpresasMGR::ListaEmpresas(empresas);
    p.empresa = lista.isEmpty() ? 0 : lista.first();

    struct Execucao {
        TContasPlanosMGR *mgr;
        int participante;
        bool zeramento;
        const char *indice;
    };
    const Execucao execucoes[] = {
        {FDAOSaldoDestino, 0, false, "BDCODCTA"},
        {FDAOPaticipante, 1, false, "BDCODCTA;BDCODTER"},
        {FDAOPartSemIgnZrmt, 1, true, "BDCODCTA;BDCODTER"},
    };
    // The same p serves the three runs; just the participant detail and the zeroing switch change.
    // The index is set after each load because FindKey in Avalia passes its values in exactly this
    // column order.
    for (const Execucao &e : execucoes) {
        p.detalharParticipante = e.participante;
        p.consideraZeramento = e.zeramento;
        e.mgr->getBalancete(this, p);
        e.mgr->DataSet().SetIndexFieldNames(QString::fromLatin1(e.indice));
    }
    m_calculado = true;
}

TSaldoDestinoI157 TSaldosDestinoI157::Avalia(int grupoEcd, int conta, int participante, Currency saldoOriginal,
                                             const QString &debCreOriginal) const
{
    // Only "C" turns the sign; any other text, even an empty one, counts as debit.
    const Currency original = debCreOriginal == QLatin1String("C") ? Currency() - saldoOriginal : saldoOriginal;
    TSaldoDestinoI157 r;
    Currency destino; // debit minus credit, as the trial balance gives it
    if (m_calculado && conta > 0) {
        const int part = participante > 0 ? participante : 0;
        bool achou = false;
        if (grupoEcd == 3)
            achou = FDAOPartSemIgnZrmt->DataSet().FindKey({conta, part});
        else if (part > 0)
            achou = FDAOPaticipante->DataSet().FindKey({conta, part});
        else
            achou = FDAOSaldoDestino->DataSet().FindKey({conta});
        if (achou) {
            // Must repeat the choice made for FindKey above, since the balance is read from the
            // row that search found.
            TContasPlanosMGR *set = grupoEcd == 3 ? FDAOPartSemIgnZrmt : part > 0 ? FDAOPaticipante : FDAOSaldoDestino;
            destino = set->FN("BDSALDO_ATUAL").AsCurrency();
        }
        r.encontrado = achou;
    }
    // The trial balance's balance is signed debit minus credit, so its side
    // is the side of the sign whatever the chart group's nature.
    r.saldo = destino.isNegative() ? Currency() - destino : destino;
    r.debCre = destino.isZero() ? QString() : destino.isNegative() ? QStringLiteral("C") : QStringLiteral("D");
    // An old 500 C against a destination of 300 C gives -500 - (-300) = -200, shown as a
    // difference of 200.
    r.diferencaAssinada = original - destino;
    r.diferenca = r.diferencaAssinada.isNegative() ? Currency() - r.diferencaAssinada : r.diferencaAssinada;
    return r;
}

} // namespace zorv
